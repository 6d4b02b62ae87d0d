/*
 * Builds the topic strings the bridge uses and parses command topics back into a zone and
 * property. The constructor checks the three parts once, so the builders can join them without
 * further checks. State topics, command topics and discovery ids all take their last part from
 * propertyName, and commandTarget reads it back through propertyNamed.
 */
#include "bridge/topics.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace zr::bridge {
namespace {

// Inner slashes are allowed, so a root may have several levels; one at either end would add an
// empty level to every topic built on it.
void checkTopic(const std::string& topic, const char* what) {
  if (topic.empty() || topic.find_first_of("+#") != std::string::npos || topic.front() == '/' ||
      topic.back() == '/')
    throw std::invalid_argument(std::string(what) + " \"" + topic +
                                "\" is no topic: empty, a wildcard, or a '/' at an end");
}

bool idCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// One level of a topic as a digit 1 to 9.
std::optional<int> digitLevel(std::string_view level) {
  if (level.size() != 1 || level[0] < '1' || level[0] > '9') return std::nullopt;
  return level[0] - '0';
}

}  // namespace

Topics::Topics(std::string root, std::string discoveryPrefix, std::string node)
    : root_(std::move(root)), prefix_(std::move(discoveryPrefix)), node_(std::move(node)) {
  checkTopic(root_, "the root");
  checkTopic(prefix_, "the discovery prefix");
  // all_of is true for an empty string, hence the separate test.
  if (node_.empty() || !std::all_of(node_.begin(), node_.end(), idCharacter))
    throw std::invalid_argument("the node id \"" + node_ +
                                "\" takes letters, digits, '_' and '-' only");
}

std::string Topics::state(ZoneId zone, Property property) const {
  return root_ + "/" + zone.unitText() + "/" + zone.zoneText() + "/" +
         std::string(propertyName(property));
}

std::optional<Topics::Target> Topics::commandTarget(std::string_view topic) const {
  // The character after the root must be a slash, or "zone-remote2/1/3/mute/set" would pass for
  // the root "zone-remote". The size test comes first to keep that index in range.
  if (!topic.starts_with(root_) || topic.size() <= root_.size() || topic[root_.size()] != '/')
    return std::nullopt;
  topic.remove_prefix(root_.size() + 1);
  // UNIT/ZONE/PROPERTY/set
  std::vector<std::string_view> levels;
  for (std::size_t start = 0;;) {
    const auto slash = topic.find('/', start);
    // At the last level slash is npos, and substr cuts the huge count down to the end of the text.
    levels.push_back(topic.substr(start, slash - start));
    // Stopping at a fifth level bounds the work for a long topic, and the count check below still
    // refuses it.
    if (slash == std::string_view::npos || levels.size() > 4) break;
    start = slash + 1;
  }
  if (levels.size() != 4) return std::nullopt;
  const auto unit = digitLevel(levels[0]);
  const auto zone = digitLevel(levels[1]);
  const auto property = propertyNamed(levels[2]);
  if (!unit || !zone || !property || levels[3] != "set") return std::nullopt;
  // For the root "zone-remote", "zone-remote/1/3/mute/set" ends up here as unit 1, zone 3 and
  // Mute.
  return Target{{*unit, *zone}, *property};
}

std::string Topics::discovery(std::string_view component, ZoneId zone, Property property) const {
  // The object part is the unique id without its node, since the node is already a level of its
  // own.
  return prefix_ + "/" + std::string(component) + "/" + node_ + "/u" + zone.unitText() + "_z" +
         zone.zoneText() + "_" + std::string(propertyName(property)) + "/config";
}

std::string Topics::uniqueId(ZoneId zone, Property property) const {
  return node_ + "_u" + zone.unitText() + "_z" + zone.zoneText() + "_" +
         std::string(propertyName(property));
}

}  // namespace zr::bridge

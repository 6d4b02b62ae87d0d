/*
 * Holds the shape of an amplifier chain together with the user's names and volume limits, checking
 * each value before it is stored. A setter that throws leaves the object as it was, and zone names
 * and limits fall back to a default where nothing was set. Both are kept under the chain-wide zone
 * number, so they can be given for a zone the chain lacks; exists() is the test for that.
 */
#include "bridge/chain_layout.hpp"

#include <algorithm>
#include <stdexcept>

namespace zr::bridge {
namespace {

void checkZoneNumber(int number) {
  if (number < 1 || number > kMaxUnits * kMaxZones)
    throw std::invalid_argument("zone number " + std::to_string(number) + " is not 1 to 18");
}

}  // namespace

// Zone 2 of unit 3 gives 2 + 6 * 2 = 14. Nothing is checked: zone 7 of unit 1 would give 7, the
// number of zone 1 of unit 2.
int zoneNumber(ZoneId zone) { return zone.zone + kMaxZones * (zone.unit - 1); }

ChainLayout::ChainLayout(std::vector<int> zoneCounts) : zoneCounts_(std::move(zoneCounts)) {
  if (zoneCounts_.empty() || zoneCounts_.size() > kMaxUnits)
    throw std::invalid_argument("a chain has 1 to 3 units");
  for (int count : zoneCounts_)
    if (count != 6 && count != 4)
      throw std::invalid_argument("a unit has 6 or 4 zones, not " + std::to_string(count));
}

int ChainLayout::zoneCount(int unit) const {
  return unit >= 1 && unit <= units() ? zoneCounts_[unit - 1] : 0;
}

// The unit needs no check of its own: zoneCount gives 0 for one outside the chain, and no index is
// both at least 1 and at most 0.
bool ChainLayout::exists(ZoneId zone) const {
  return zone.zone >= 1 && zone.zone <= zoneCount(zone.unit);
}

std::vector<ZoneId> ChainLayout::zones() const {
  std::vector<ZoneId> all;
  for (int unit = 1; unit <= units(); ++unit)
    for (int zone = 1; zone <= zoneCount(unit); ++zone) all.push_back({unit, zone});
  return all;
}

void ChainLayout::nameUnit(int unit, std::string name) {
  // The bound is the size of unitNames_, not units(), so a unit the chain lacks can be named too.
  if (unit < 1 || unit > kMaxUnits) throw std::invalid_argument("no unit " + std::to_string(unit));
  if (name.empty()) throw std::invalid_argument("a unit's name is not empty");
  unitNames_[unit - 1] = std::move(name);
}

std::string ChainLayout::zoneName(ZoneId zone) const {
  const int number = zoneNumber(zone);
  const auto named = zoneNames_.find(number);
  return named != zoneNames_.end() ? named->second : "ZONE" + std::to_string(number);
}

void ChainLayout::nameZone(int number, std::string name) {
  checkZoneNumber(number);
  if (name.empty()) throw std::invalid_argument("a zone's name is not empty");
  zoneNames_[number] = std::move(name);
}

void ChainLayout::nameSources(std::array<std::string, kSources> names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) throw std::invalid_argument("a source's name is not empty");
    // Looks only at the names before this one, so a name never matches itself; find returns the
    // end of that range when none is equal.
    if (std::find(names.begin(), names.begin() + i, names[i]) != names.begin() + i)
      throw std::invalid_argument("two sources are called \"" + names[i] + "\"");
  }
  sourceNames_ = std::move(names);
}

int ChainLayout::sourceByName(std::string_view name) const {
  const auto found = std::find(sourceNames_.begin(), sourceNames_.end(), name);
  // A match at index 2 is source 3, which leaves 0 free to mean none.
  return found == sourceNames_.end() ? 0 : static_cast<int>(found - sourceNames_.begin()) + 1;
}

int ChainLayout::volumeMax(ZoneId zone) const {
  const auto limit = volumeLimits_.find(zoneNumber(zone));
  return limit != volumeLimits_.end() ? limit->second : kTopVolume;
}

void ChainLayout::limitVolume(int number, int level) {
  checkZoneNumber(number);
  if (level < 0 || level > kTopVolume)
    throw std::invalid_argument("a volume limit is 0 to 99, not " + std::to_string(level));
  // As the app keeps it: "00" sets no limit.
  if (level == 0)
    volumeLimits_.erase(number);
  else
    volumeLimits_[number] = level;
}

}  // namespace zr::bridge

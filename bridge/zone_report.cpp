/*
 * Turns a device's status line into topic payloads and works out which of them are new. readStatus
 * fills a ZoneReport with only the fields it could read, and PublishedStates::changes compares
 * that with what it recorded for the zone. An unset property therefore means "not told"
 * throughout, and does not clear an older value.
 */
#include "bridge/zone_report.hpp"

#include <algorithm>

#include "protocol/status_line.hpp"

namespace zr::bridge {
namespace {

// The empty test matters because all_of accepts an empty text, on which stoi would throw.
bool digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "07" to "7": a hub takes a level as a number.
void setLevel(ZoneReport& report, Property property, std::string_view text) {
  if (digits(text)) report.set(property, std::to_string(std::stoi(std::string(text))));
}

}  // namespace

bool ZoneReport::empty() const {
  return std::none_of(values_.begin(), values_.end(), [](const auto& v) { return v.has_value(); });
}

ZoneReport readStatus(std::string_view line, const ChainLayout& layout) {
  ZoneReport report;
  for (const auto& piece : protocol::cutStatusLine(line)) {
    const std::string_view text = piece.value.view();
    switch (piece.field) {
      // No property stands for the connection, so it is left out of the report.
      case protocol::StatusField::Connection:
        break;
      case protocol::StatusField::Power:
        report.set(Property::Power, std::string(text == "1" ? kOn : kOff));
        break;
      case protocol::StatusField::Mute:
        report.set(Property::Mute, std::string(text == "1" ? kOn : kOff));
        break;
      case protocol::StatusField::Source:
        // With two characters checked first, "03" selects source 3; "00" or a number above
        // kSources leaves the source unset.
        if (text.size() == 2 && text[0] == '0' && text[1] >= '1' && text[1] <= '0' + kSources)
          report.set(Property::Source, layout.sourceName(text[1] - '0'));
        break;
      case protocol::StatusField::Volume:
        setLevel(report, Property::Volume, text);
        break;
      case protocol::StatusField::Balance:
        setLevel(report, Property::Balance, text);
        break;
      case protocol::StatusField::Treble:
        setLevel(report, Property::Treble, text);
        break;
      case protocol::StatusField::Bass:
        setLevel(report, Property::Bass, text);
        break;
    }
  }
  return report;
}

bool PublishedStates::known(ZoneId zone) const {
  return std::any_of(zones_.begin(), zones_.end(),
                     [&](const auto& entry) { return entry.first == zone; });
}

std::vector<std::pair<Property, std::string>> PublishedStates::changes(ZoneId zone,
                                                                       const ZoneReport& report) {
  auto entry = std::find_if(zones_.begin(), zones_.end(),
                            [&](const auto& known) { return known.first == zone; });
  // Insertion may move the vector's storage, so the iterator is taken from its result.
  if (entry == zones_.end()) entry = zones_.insert(zones_.end(), {zone, ZoneReport{}});
  std::vector<std::pair<Property, std::string>> changed;
  for (Property property : kProperties) {
    const auto& now = report[property];
    // A property recorded for the first time differs from the empty optional and so counts as
    // changed. With volume "7" recorded, a report of volume "7" and mute "ON" gives only mute.
    if (!now || entry->second[property] == now) continue;
    // The value is recorded before the caller has sent it, so the same value is not returned a
    // second time; a caller whose publish fails has to resend from all().
    entry->second.set(property, *now);
    changed.emplace_back(property, *now);
  }
  return changed;
}

}  // namespace zr::bridge

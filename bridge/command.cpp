/*
 * Turns a payload from the hub into one command line for a zone, or into a refusal with its
 * reason. commandFor checks the zone first and answers for switches and the source at once; the
 * levels share one parse and range check before a second switch picks the line. It keeps no state
 * and sends nothing itself.
 */
#include "bridge/command.hpp"

#include <charconv>

#include "protocol/commands.hpp"

namespace zr::bridge {
namespace {

// Leaving `line` without a value is what tells a refusal from a command.
Command refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// A whole number as a hub writes it: digits, with at most a fraction of zeros ("25", "25.0").
std::optional<int> wholeNumber(std::string_view text) {
  // "25.0" goes on as "25", while "25." and "25.5" are refused here, as is "25.0.0", whose
  // fraction "0.0" holds a point.
  if (const auto point = text.find('.'); point != std::string_view::npos) {
    const auto fraction = text.substr(point + 1);
    if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos)
      return std::nullopt;
    text = text.substr(0, point);
  }
  // Three characters cannot overflow an int. A leading minus is read by from_chars, so "-5" comes
  // out as -5 and is left to the caller's range check.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use: "12a" gives 12 with `end` at the "a",
  // and is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> switchValue(std::string_view payload) {
  if (payload == kOn) return true;
  if (payload == kOff) return false;
  return std::nullopt;
}

}  // namespace

Command commandFor(const ChainLayout& layout, ZoneId zone, Property property,
                   std::string_view payload) {
  if (!layout.exists(zone))
    return refuse("no zone " + zone.zoneText() + " on unit " + zone.unitText() + " (" +
                  std::to_string(layout.zoneCount(zone.unit)) + " zones)");
  const std::string unit = zone.unitText();
  const std::string index = zone.zoneText();
  const std::string name(propertyName(property));
  switch (property) {
    case Property::Power:
    case Property::Mute: {
      const auto on = switchValue(payload);
      if (!on) return refuse(name + " takes ON or OFF");
      return {property == Property::Power ? protocol::powerLine(unit, index, *on)
                                          : protocol::muteLine(unit, index, *on),
              {}};
    }
    case Property::Source: {
      const int source = layout.sourceByName(payload);
      if (source == 0) return refuse("no source is called that");
      // The source is 1 to 6 here, so one leading zero makes two digits: the third name gives
      // "03".
      return {protocol::sourceLine(unit, index, "0" + std::to_string(source)), {}};
    }
    case Property::Volume:
    case Property::Balance:
    case Property::Treble:
    case Property::Bass:
      break;
  }
  LevelRange range = levelRange(property);
  // Only volume has a limit per zone. With a limit of 40, "41" is refused, not lowered to 40.
  if (property == Property::Volume) range.max = layout.volumeMax(zone);
  const auto value = wholeNumber(payload);
  if (!value || *value < range.min || *value > range.max)
    return refuse(name + " takes a whole number " + std::to_string(range.min) + " to " +
                  std::to_string(range.max));
  switch (property) {
    case Property::Volume:
      return {protocol::volumeLine(unit, index, protocol::volumeLevel(*value)), {}};
    case Property::Balance:
      return {protocol::balanceLine(unit, index, protocol::toneLevel(*value)), {}};
    case Property::Treble:
      return {protocol::trebleLine(unit, index, protocol::toneLevel(*value)), {}};
    // Bass alone is left: the first switch has already returned for power, mute and source.
    default:
      return {protocol::bassLine(unit, index, protocol::toneLevel(*value)), {}};
  }
}

}  // namespace zr::bridge

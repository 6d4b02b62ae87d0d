#include "sim/amp_model.hpp"

#include <stdexcept>

namespace zr::sim {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUnit(char c) { return c >= '1' && c < '1' + AmpChain::kUnits; }
bool isZone(char c) { return c >= '1' && c < '1' + AmpChain::kZones; }

// Power and mute take "00" or "01" only: anything else would leave a status character that is
// neither on nor off.
std::optional<char> switchValue(std::string_view value) {
  if (value == "00") return '0';
  if (value == "01") return '1';
  return std::nullopt;
}

bool isLevel(std::string_view value) { return isDigit(value[0]) && isDigit(value[1]); }

bool isSource(std::string_view value) { return value[0] == '0' && isZone(value[1]); }

// Sets one property on a zone; false if the command or its value is not understood.
bool setProperty(ZoneState& zone, std::string_view command, std::string_view value) {
  if (command == "PR" || command == "MU") {
    const auto on = switchValue(value);
    if (!on) return false;
    (command == "PR" ? zone.power : zone.mute) = *on;
    return true;
  }
  if (command == "CH") {
    if (!isSource(value)) return false;
    zone.source = value;
    return true;
  }
  if (!isLevel(value)) return false;
  if (command == "VO") {
    zone.volume = value;
  } else if (command == "BL") {
    zone.balance = value;
  } else if (command == "TR") {
    zone.treble = value;
  } else if (command == "BS") {
    zone.bass = value;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> AmpChain::apply(std::string_view line) {
  if (line.size() == 3 && line[0] == '?' && isUnit(line[1]) && isZone(line[2])) {
    const int zoneIndex = line[2] - '0';
    return statusLine(line[1], zoneIndex, zone(line[1], zoneIndex));
  }
  applyCommand(line);
  return std::nullopt;
}

bool AmpChain::applyCommand(std::string_view line) {
  // "<" unit zone CMD value: a zone of two digits ("11") makes the line longer and is refused.
  if (line.size() != 7 || line[0] != '<' || !isUnit(line[1])) return false;
  const char unit = line[1];
  const char zoneChar = line[2];
  const std::string_view command = line.substr(3, 2);
  const std::string_view value = line.substr(5, 2);
  if (zoneChar == '0') {
    // Try it on a scratch zone first so a refused value leaves every zone as it was.
    ZoneState scratch;
    if (!setProperty(scratch, command, value)) return false;
    for (int z = 1; z <= kZones; ++z) setProperty(at(unit, z), command, value);
    return true;
  }
  if (!isZone(zoneChar)) return false;
  return setProperty(at(unit, zoneChar - '0'), command, value);
}

const ZoneState& AmpChain::zone(char unit, int zone) const {
  if (!isUnit(unit) || zone < 1 || zone > kZones) throw std::out_of_range("no such zone");
  return zones_[unit - '1'][zone - 1];
}

ZoneState& AmpChain::at(char unit, int zone) { return zones_[unit - '1'][zone - 1]; }

std::string AmpChain::statusLine(char unit, int zone, const ZoneState& state) {
  std::string line = "#>";
  line += unit;
  line += static_cast<char>('0' + zone);
  line += "000";
  line += state.power;
  line += '0';
  line += state.mute;
  line += "00";
  line += state.volume;
  line += state.treble;
  line += state.bass;
  line += state.balance;
  line += state.source;
  return line;
}

}  // namespace zr::sim

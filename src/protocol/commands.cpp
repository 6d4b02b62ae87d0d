#include "protocol/commands.hpp"

#include <string>

namespace zr::protocol {
namespace {

// Level texts are two decimal digits on the wire ("00" to "99"). Values outside 0..99 cannot be
// written in that form; they are clamped (below 0 -> "00", above 99 -> "99"). The sliders never
// leave 0..38, so the clamp only guards against a caller's mistake.
std::string twoDigits(int value) {
  if (value < 0) value = 0;
  if (value > 99) value = 99;
  std::string text(2, '0');
  text[0] = static_cast<char>('0' + value / 10);
  text[1] = static_cast<char>('0' + value % 10);
  return text;
}

// "<" + unit + zone + mnemonic + value + "\n\r", built in one allocation.
std::string commandLine(std::string_view unit, std::string_view zone, std::string_view mnemonic,
                        std::string_view value) {
  std::string line;
  line.reserve(1 + unit.size() + zone.size() + mnemonic.size() + value.size() + kLineEnd.size());
  line += '<';
  line += unit;
  line += zone;
  line += mnemonic;
  line += value;
  line += kLineEnd;
  return line;
}

}  // namespace

// v <= 4 -> "00"; 5..9 -> "0" + v; 10..99 -> decimal text; above 99 -> "99".
std::string volumeLevel(int value) { return value <= 4 ? std::string("00") : twoDigits(value); }

// v <= 9 -> "0" + v (negative -> "00"); 10..99 -> decimal text; above 99 -> "99".
std::string toneLevel(int value) { return twoDigits(value); }

std::string_view askedZone(std::string_view query) {
  if (!query.starts_with('?')) return {};
  query.remove_prefix(1);
  return query.substr(0, query.find_first_of("\n\r"));
}

int askedUnit(std::string_view line) {
  return line.size() > 1 && line[1] >= '1' && line[1] <= '3' ? line[1] - '0' : 1;
}

std::string zoneQuery(std::string_view unit, std::string_view zone) {
  std::string line;
  line.reserve(1 + unit.size() + zone.size() + kLineEnd.size());
  line += '?';
  line += unit;
  line += zone;
  line += kLineEnd;
  return line;
}

std::string powerLine(std::string_view unit, std::string_view zone, bool on) {
  return commandLine(unit, zone, "PR", on ? "01" : "00");
}

std::string muteLine(std::string_view unit, std::string_view zone, bool muted) {
  return commandLine(unit, zone, "MU", muted ? "01" : "00");
}

std::string volumeLine(std::string_view unit, std::string_view zone, std::string_view level) {
  return commandLine(unit, zone, "VO", level);
}

std::string balanceLine(std::string_view unit, std::string_view zone, std::string_view level) {
  return commandLine(unit, zone, "BL", level);
}

std::string trebleLine(std::string_view unit, std::string_view zone, std::string_view level) {
  return commandLine(unit, zone, "TR", level);
}

std::string bassLine(std::string_view unit, std::string_view zone, std::string_view level) {
  return commandLine(unit, zone, "BS", level);
}

std::string sourceLine(std::string_view unit, std::string_view zone, std::string_view source) {
  return commandLine(unit, zone, "CH", source);
}

}  // namespace zr::protocol

#pragma once

#include <string>
#include <string_view>

// Command lines to the amplifier. Every text ends with LF CR; the line writer adds one more LF.
namespace zr::protocol {

inline constexpr std::string_view kLineEnd = "\n\r";
// The zone text that addresses every zone of a unit.
inline constexpr std::string_view kAllZones = "0";

// Volume slider value to level text: at most 4 is "00", then two digits. The wire holds two
// digits only, so a value above 99 is clamped to "99".
std::string volumeLevel(int value);
// Balance, treble or bass slider value to level text: two digits. Clamped to "00" below 0 and to
// "99" above 99.
std::string toneLevel(int value);

std::string zoneQuery(std::string_view unit, std::string_view zone);
// The unit and zone a zone query asks for, as it names them ("13" of "?13\n\r"); empty for a
// line that is no zone query.
std::string_view askedZone(std::string_view query);
// The unit a line addresses by its second character ('1' to '3'); 1 for any other line.
int askedUnit(std::string_view line);
std::string powerLine(std::string_view unit, std::string_view zone, bool on);
std::string muteLine(std::string_view unit, std::string_view zone, bool muted);
std::string volumeLine(std::string_view unit, std::string_view zone, std::string_view level);
std::string balanceLine(std::string_view unit, std::string_view zone, std::string_view level);
std::string trebleLine(std::string_view unit, std::string_view zone, std::string_view level);
std::string bassLine(std::string_view unit, std::string_view zone, std::string_view level);
// `source` is the two-character source text "01" to "06".
std::string sourceLine(std::string_view unit, std::string_view zone, std::string_view source);

}  // namespace zr::protocol

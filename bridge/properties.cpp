/*
 * Maps properties to their topic names and back, and gives the range of those that are levels. The
 * name switch is the single source for both directions.
 */
#include "bridge/properties.hpp"

#include <stdexcept>

namespace zr::bridge {

std::string_view propertyName(Property property) {
  switch (property) {
    case Property::Power:
      return "power";
    case Property::Mute:
      return "mute";
    case Property::Volume:
      return "volume";
    case Property::Balance:
      return "balance";
    case Property::Treble:
      return "treble";
    case Property::Bass:
      return "bass";
    case Property::Source:
      return "source";
  }
  // Reached only by a value cast from outside the enum.
  throw std::invalid_argument("no such property");
}

std::optional<Property> propertyNamed(std::string_view name) {
  // The match is exact and case-sensitive, so "Power" finds nothing.
  for (Property property : kProperties)
    if (propertyName(property) == name) return property;
  return std::nullopt;
}

LevelRange levelRange(Property property) {
  switch (property) {
    case Property::Volume:
      return {0, 99};
    case Property::Balance:
      return {0, 20};
    case Property::Treble:
    case Property::Bass:
      return {0, 14};
    // The switches and the source have no range, so asking for one is a caller's error and throws.
    case Property::Power:
    case Property::Mute:
    case Property::Source:
      break;
  }
  throw std::invalid_argument("not a level");
}

}  // namespace zr::bridge

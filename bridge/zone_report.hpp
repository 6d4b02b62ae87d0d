#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/chain_layout.hpp"
#include "bridge/properties.hpp"

namespace zr::bridge {

// One zone's state as the payloads of its state topics; a property the device has not told is
// empty.
class ZoneReport {
 public:
  const std::optional<std::string>& operator[](Property property) const {
    return values_[index(property)];
  }
  void set(Property property, std::string payload) {
    values_[index(property)] = std::move(payload);
  }
  bool empty() const;

 private:
  static std::size_t index(Property property) { return static_cast<std::size_t>(property); }
  std::array<std::optional<std::string>, kProperties.size()> values_;
};

// What a status line says of the zone it answers: power and mute as ON or OFF ("1" is on,
// anything else off), levels as decimal numbers, the source by its name. A field the line is too
// short for, or that holds no number, tells nothing. Empty for a line that is no status line.
ZoneReport readStatus(std::string_view line, const ChainLayout& layout);

// The last state published for every zone, so that only what changed goes out again.
class PublishedStates {
 public:
  // The properties of `report` that differ from what was published for `zone`, now recorded.
  std::vector<std::pair<Property, std::string>> changes(ZoneId zone, const ZoneReport& report);
  bool known(ZoneId zone) const;
  // Everything published so far, for a broker that has lost it.
  std::vector<std::pair<ZoneId, ZoneReport>> all() const { return zones_; }

 private:
  std::vector<std::pair<ZoneId, ZoneReport>> zones_;
};

}  // namespace zr::bridge

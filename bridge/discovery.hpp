#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bridge/chain_layout.hpp"
#include "bridge/topics.hpp"

// The hub's discovery: one device per unit, and per zone a power and a mute switch, volume,
// balance, treble and bass numbers and a source select, each announced by a retained config.
namespace zr::bridge {

struct Retained {
  std::string topic;
  std::string payload;
  bool operator==(const Retained&) const = default;
};

// "switch", "number" or "select".
std::string_view componentOf(Property property);

// A config for every entity of every zone the chain has.
std::vector<Retained> discoveryConfigs(const ChainLayout& layout, const Topics& topics,
                                       std::string_view version);

// Empty retained messages on the config and state topics of every zone the chain does not have
// (zones 5 and 6 of a unit of four, every zone of a unit it lacks): the hub removes such an
// entity, and the broker forgets its state.
std::vector<Retained> removals(const ChainLayout& layout, const Topics& topics);

}  // namespace zr::bridge

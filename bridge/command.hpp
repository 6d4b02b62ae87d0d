#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/chain_layout.hpp"
#include "bridge/properties.hpp"

namespace zr::bridge {

// A command from the hub, checked: either the command text for the wire (ending LF CR, as the
// app sends it) or why nothing is sent.
struct Command {
  std::optional<std::string> line;
  std::string refusal;
};

// Power and mute take "ON" or "OFF"; a level takes a whole number in its range (volume up to the
// zone's limit), written "25" or "25.0"; the source takes one of the six names. A zone the chain
// does not have, or any other payload, is refused.
Command commandFor(const ChainLayout& layout, ZoneId zone, Property property,
                   std::string_view payload);

}  // namespace zr::bridge

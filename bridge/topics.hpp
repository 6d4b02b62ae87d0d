#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/chain_layout.hpp"
#include "bridge/properties.hpp"

namespace zr::bridge {

// The bridge's topics under its root (say "zone-remote"):
//   ROOT/availability                  "online" or "offline", retained, the broker's will
//   ROOT/UNIT/ZONE/PROPERTY            state, retained
//   ROOT/UNIT/ZONE/PROPERTY/set        commands
// and the hub's discovery configs under PREFIX/COMPONENT/NODE/OBJECT/config.
class Topics {
 public:
  // `root` is a topic without wildcards; `node` the id that names this bridge in unique ids and
  // discovery topics: letters, digits, "_" and "-" only. Throws std::invalid_argument otherwise.
  Topics(std::string root, std::string discoveryPrefix, std::string node);

  std::string availability() const { return root_ + "/availability"; }
  std::string state(ZoneId zone, Property property) const;
  std::string command(ZoneId zone, Property property) const {
    return state(zone, property) + "/set";
  }
  // What the bridge subscribes to for commands.
  std::string commandFilter() const { return root_ + "/+/+/+/set"; }
  // The zone and property a command topic names, whether or not the chain has that zone; empty
  // for any other topic, or for a unit or zone that is no number 1 to 9.
  struct Target {
    ZoneId zone;
    Property property;
  };
  std::optional<Target> commandTarget(std::string_view topic) const;

  // The hub announces itself here with "online" when it starts.
  std::string hubStatus() const { return prefix_ + "/status"; }
  std::string discovery(std::string_view component, ZoneId zone, Property property) const;
  // Stable across restarts: NODE_uUNIT_zZONE_PROPERTY.
  std::string uniqueId(ZoneId zone, Property property) const;
  std::string deviceId(int unit) const { return node_ + "_unit" + std::to_string(unit); }

 private:
  std::string root_;
  std::string prefix_;
  std::string node_;
};

}  // namespace zr::bridge

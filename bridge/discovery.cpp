/*
 * Builds the retained messages that announce a chain's entities to the hub, and the empty ones
 * that withdraw those of zones it lacks. discoveryConfigs and removals make their config topics
 * from the same componentOf and Topics calls, so a removal lands on the very topic a config for
 * that zone would use. Nothing is published here; the results are topic and payload pairs.
 */
#include "bridge/discovery.hpp"

#include <nlohmann/json.hpp>

namespace zr::bridge {
namespace {

using json = nlohmann::ordered_json;

// Follows the zone's name in the entity's name: zone 1 of unit 2, if not named, gives "ZONE7
// Power".
std::string_view label(Property property) {
  switch (property) {
    case Property::Power:
      return "Power";
    case Property::Mute:
      return "Mute";
    case Property::Volume:
      return "Volume";
    case Property::Balance:
      return "Balance";
    case Property::Treble:
      return "Treble";
    case Property::Bass:
      return "Bass";
    case Property::Source:
      return "Source";
  }
  // Reached only for a value outside the enumeration. Without a default case, a compiler that
  // checks switches can point out a property that has no label.
  return {};
}

std::string_view icon(Property property) {
  switch (property) {
    case Property::Power:
      return "mdi:power";
    case Property::Mute:
      return "mdi:volume-off";
    case Property::Volume:
      return "mdi:volume-high";
    case Property::Balance:
      return "mdi:arrow-left-right";
    case Property::Treble:
    case Property::Bass:
      return "mdi:tune-vertical";
    case Property::Source:
      return "mdi:import";
  }
  return {};
}

// Makes one entity's config. The ordered JSON type keeps keys in the order they are added, so the
// same input gives the same text each time.
json config(const ChainLayout& layout, const Topics& topics, std::string_view version, ZoneId zone,
            Property property) {
  json entity{
      {"name", layout.zoneName(zone) + " " + std::string(label(property))},
      {"unique_id", topics.uniqueId(zone, property)},
      {"state_topic", topics.state(zone, property)},
      {"command_topic", topics.command(zone, property)},
      {"availability_topic", topics.availability()},
      {"qos", 1},
      // A retained command would be carried out again at every reconnect.
      {"retain", false},
      {"icon", icon(property)},
  };
  // The keys added here must suit the component that componentOf names for the property: payloads
  // for a switch, options for a select, a range for a number.
  switch (property) {
    case Property::Power:
    case Property::Mute:
      entity["payload_on"] = kOn;
      entity["payload_off"] = kOff;
      break;
    case Property::Source:
      // These are the names commandFor looks up through sourceByName, so the hub's choice comes
      // back as a name the layout knows.
      entity["options"] = layout.sourceNames();
      break;
    case Property::Volume:
    case Property::Balance:
    case Property::Treble:
    case Property::Bass: {
      const LevelRange range = levelRange(property);
      entity["min"] = range.min;
      // commandFor checks against the same limit: a zone limited to 40 gets a slider that ends at
      // 40, and 41 would be refused.
      entity["max"] = property == Property::Volume ? layout.volumeMax(zone) : range.max;
      entity["step"] = 1;
      entity["mode"] = "slider";
      break;
    }
  }
  // Each entity of a unit carries the same identifier, by which the hub gathers them under one
  // device.
  entity["device"] = {
      {"identifiers", {topics.deviceId(zone.unit)}},
      {"name", layout.unitName(zone.unit)},
      {"model", "Amplifier unit " + zone.unitText() + ", " +
                    std::to_string(layout.zoneCount(zone.unit)) + " zones"},
  };
  entity["origin"] = {{"name", "zone-remote-bridge"}, {"sw_version", version}};
  return entity;
}

}  // namespace

// The component is part of the config topic. If a property moves to another component, removals no
// longer clears the topic used before.
std::string_view componentOf(Property property) {
  switch (property) {
    case Property::Power:
    case Property::Mute:
      return "switch";
    case Property::Source:
      return "select";
    case Property::Volume:
    case Property::Balance:
    case Property::Treble:
    case Property::Bass:
      break;
  }
  return "number";
}

std::vector<Retained> discoveryConfigs(const ChainLayout& layout, const Topics& topics,
                                       std::string_view version) {
  std::vector<Retained> configs;
  for (ZoneId zone : layout.zones())
    for (Property property : kProperties)
      configs.push_back({topics.discovery(componentOf(property), zone, property),
                         config(layout, topics, version, zone, property).dump()});
  return configs;
}

std::vector<Retained> removals(const ChainLayout& layout, const Topics& topics) {
  std::vector<Retained> empty;
  // Runs to kMaxUnits, not units(), to reach units the chain lacks: their count of 0 starts the
  // inner loop at 1. For counts 6 and 4, unit 1 starts at 7 and adds nothing, unit 2 gives zones 5
  // and 6, and unit 3 gives all six.
  for (int unit = 1; unit <= kMaxUnits; ++unit)
    for (int index = layout.zoneCount(unit) + 1; index <= kMaxZones; ++index)
      for (Property property : kProperties) {
        const ZoneId zone{unit, index};
        empty.push_back({topics.discovery(componentOf(property), zone, property), ""});
        empty.push_back({topics.state(zone, property), ""});
      }
  return empty;
}

}  // namespace zr::bridge

#pragma once

#include <array>
#include <compare>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The chain as the bridge knows it from its settings: which units and zones exist and what the
// user calls them. Nothing here comes from the wire.
namespace zr::bridge {

inline constexpr int kMaxUnits = 3;
inline constexpr int kMaxZones = 6;
inline constexpr int kSources = 6;
inline constexpr int kTopVolume = 99;

// A zone as the wire addresses it: unit 1 to 3, zone index 1 to 6 within the unit.
struct ZoneId {
  int unit = 1;
  int zone = 1;
  auto operator<=>(const ZoneId&) const = default;
  std::string unitText() const { return std::to_string(unit); }
  std::string zoneText() const { return std::to_string(zone); }
};

// The zone number 1 to 18 that names and limits are kept under: row N of unit U is N + 6 (U - 1),
// whatever the zone counts, so a key never moves when a count changes.
int zoneNumber(ZoneId zone);

class ChainLayout {
 public:
  // One count per unit of the chain, each 6 or 4; throws std::invalid_argument otherwise.
  explicit ChainLayout(std::vector<int> zoneCounts);

  int units() const { return static_cast<int>(zoneCounts_.size()); }
  // Zones of `unit`; 0 for a unit the chain does not have.
  int zoneCount(int unit) const;
  bool exists(ZoneId zone) const;
  // Every zone of the chain, unit by unit.
  std::vector<ZoneId> zones() const;

  // "MASTER", "SLAVE 1", "SLAVE 2" unless named.
  const std::string& unitName(int unit) const { return unitNames_.at(unit - 1); }
  void nameUnit(int unit, std::string name);
  // "ZONE" + zone number unless named.
  std::string zoneName(ZoneId zone) const;
  void nameZone(int number, std::string name);
  // Source 1 to 6: "Source1" to "Source6" unless named.
  const std::string& sourceName(int source) const { return sourceNames_.at(source - 1); }
  const std::array<std::string, kSources>& sourceNames() const { return sourceNames_; }
  // Six names, none empty and no two alike, since a hub picks a source by its name.
  void nameSources(std::array<std::string, kSources> names);
  // The source called `name`, 1 to 6; 0 if none is.
  int sourceByName(std::string_view name) const;

  // The highest volume a zone may be set to: its limit if one is kept, else 99.
  int volumeMax(ZoneId zone) const;
  // `level` 1 to 99 for zone number 1 to 18; 0, as in the app, takes the limit away.
  void limitVolume(int number, int level);

 private:
  std::vector<int> zoneCounts_;
  std::array<std::string, kMaxUnits> unitNames_{"MASTER", "SLAVE 1", "SLAVE 2"};
  std::map<int, std::string> zoneNames_;
  std::array<std::string, kSources> sourceNames_{"Source1", "Source2", "Source3",
                                                 "Source4", "Source5", "Source6"};
  std::map<int, int> volumeLimits_;
};

}  // namespace zr::bridge

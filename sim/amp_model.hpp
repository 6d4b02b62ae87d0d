#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The amplifier chain behind the substitute device: three units of six zones, each holding its
// settings as the level texts the wire carries.
namespace zr::sim {

struct ZoneState {
  char power = '0';
  char mute = '0';
  std::string volume = "10";
  std::string treble = "07";
  std::string bass = "07";
  std::string balance = "10";
  std::string source = "01";
  bool operator==(const ZoneState&) const = default;
};

class AmpChain {
 public:
  static constexpr int kUnits = 3;
  static constexpr int kZones = 6;
  static constexpr std::size_t kStatusLength = 22;

  // Applies one received line (without its line end). A zone query returns the zone's status
  // line; a command changes the state and returns nothing; anything else is ignored.
  std::optional<std::string> apply(std::string_view line);
  // Applies a command line alone; false, and nothing changed, for any other line.
  bool applyCommand(std::string_view line);

  // `unit` is '1' to '3', `zone` 1 to 6; throws std::out_of_range otherwise.
  const ZoneState& zone(char unit, int zone) const;

  static std::string statusLine(char unit, int zone, const ZoneState& state);

 private:
  // Unchecked: callers have validated unit and zone.
  ZoneState& at(char unit, int zone);

  std::array<std::array<ZoneState, kZones>, kUnits> zones_{};
};

}  // namespace zr::sim

#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zr::bridge {

// What the bridge shows and sets of one zone, each on a topic of its own.
enum class Property { Power, Mute, Volume, Balance, Treble, Bass, Source };

inline constexpr std::array kProperties = {Property::Power,   Property::Mute,   Property::Volume,
                                           Property::Balance, Property::Treble, Property::Bass,
                                           Property::Source};

// "power", "mute", "volume", "balance", "treble", "bass", "source": the topic's last level.
std::string_view propertyName(Property property);
std::optional<Property> propertyNamed(std::string_view name);

// Payloads of the two switches.
inline constexpr std::string_view kOn = "ON";
inline constexpr std::string_view kOff = "OFF";

// The range a hub offers for a level; volume's top is the zone's limit.
struct LevelRange {
  int min;
  int max;
};
// Balance 0 to 20, treble and bass 0 to 14, as the app's sliders; volume 0 to 99.
LevelRange levelRange(Property property);

}  // namespace zr::bridge

/*
 * Keeps a volume limit per zone number in the store and applies it to levels about to be sent.
 * addressedVolumeLimit finds the selected unit's zones, volumeLimit picks the limit of one zone or
 * the lowest of the unit, and heldToLimit brings a level down to it.
 */
#include "controller/volume_limits.hpp"

#include <algorithm>
#include <charconv>

#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

// Two decimal digits, as levels travel; anything else is none.
std::optional<int> twoDigitLevel(const std::string& text) {
  int level = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (text.size() != 2 || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return level;
}

}  // namespace

std::optional<int> storedVolumeLimit(Store& store, int zoneNumber) {
  const auto level = twoDigitLevel(
      store.read(settings::volumeLimitKey(zoneNumber), settings::kVolumeLimitDefault));
  // A stored "00" means no limit, not a limit of zero.
  if (!level || *level == 0) return std::nullopt;
  return level;
}

std::string heldToLimit(std::string level, std::optional<int> limit) {
  if (!limit) return level;
  const auto value = twoDigitLevel(level);
  // With a limit of 40, "35" passes unchanged, while "62" and "ab" both become level 40.
  if (value && *value <= *limit) return level;
  return protocol::volumeLevel(*limit);
}

void storeVolumeLimit(Store& store, int zoneNumber, std::optional<int> limit) {
  std::string text = settings::kVolumeLimitDefault;
  // The clamp keeps the text at two digits and apart from "00": 7 gives "07", 0 gives "01", 120
  // gives "99".
  if (limit) text = (*limit < 10 ? "0" : "") + std::to_string(std::clamp(*limit, 1, 99));
  store.write(settings::volumeLimitKey(zoneNumber), text);
  store.save();
}

std::optional<int> volumeLimit(Store& store, const ZoneRange& range, int zone, bool allZones) {
  if (!allZones) {
    if (zone < 1 || zone > range.count) return std::nullopt;
    // Index to zone number: with first at 7, index 2 is zone 8.
    return storedVolumeLimit(store, range.first + zone - 1);
  }
  std::optional<int> lowest;
  // Zones without a limit do not count: none, 40 and 25 give 25.
  for (int k = 0; k < range.count; ++k)
    if (const auto limit = storedVolumeLimit(store, range.first + k))
      lowest = lowest ? std::min(*lowest, *limit) : *limit;
  return lowest;
}

std::optional<int> control_v1::addressedVolumeLimit(bool allZones) {
  const auto range =
      zoneRange(machine.get(), zonepickS1.item(), zonepickS2.item(), zonepickS3.item());
  if (!range) return std::nullopt;
  return volumeLimit(services_.store, *range, Select_button_RX, allZones);
}

}  // namespace zr

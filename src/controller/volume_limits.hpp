#pragma once

#include <optional>
#include <string>

#include "controller/zone_range.hpp"
#include "platform/store.hpp"

namespace zr {

// Limits are set from this level up; a lower one would silence the zone.
inline constexpr int kLowestVolumeLimit = 5;

// The highest volume level stored for a zone number; none where no limit is set or the stored
// text is no level.
std::optional<int> storedVolumeLimit(Store& store, int zoneNumber);
// Stores `limit` as two digits, none as "00", and saves.
void storeVolumeLimit(Store& store, int zoneNumber, std::optional<int> limit);
// The limit of a volume line to zone index `zone` (1 to `range.count`) of a unit, or with
// `allZones` to every zone of it: then the lowest of their limits.
std::optional<int> volumeLimit(Store& store, const ZoneRange& range, int zone, bool allZones);

// A level text for a volume line, held to `limit`: a level above it, or text that is no level,
// becomes the limit's level.
std::string heldToLimit(std::string level, std::optional<int> limit);

}  // namespace zr

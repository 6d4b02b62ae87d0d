#pragma once

#include <optional>
#include <string>

namespace zr {

// The zones of one unit as numbered across the chain.
struct ZoneRange {
  int first;  // zone number of the unit's first zone
  int count;  // 6 or 4
};

// The zones of `unit` ("1" to "3") for the zone-count drop-down items of the three units; none
// for another unit, or where a lower unit's drop-down holds neither choice.
std::optional<ZoneRange> zoneRange(const std::string& unit, int s1, int s2, int s3);

}  // namespace zr

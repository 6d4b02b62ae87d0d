#include "controller/zone_range.hpp"

namespace zr {

namespace {
int zoneCount(int item) { return item == 0 ? 6 : 4; }
}  // namespace

// Zones are numbered across the chain, after the zones of the units below.
std::optional<ZoneRange> zoneRange(const std::string& unit, int s1, int s2, int s3) {
  auto valid = [](int item) { return item == 0 || item == 1; };
  if (unit == "1") return ZoneRange{1, zoneCount(s1)};
  if (unit == "2" && valid(s1)) return ZoneRange{1 + zoneCount(s1), zoneCount(s2)};
  if (unit == "3" && valid(s1) && valid(s2))
    return ZoneRange{1 + zoneCount(s1) + zoneCount(s2), zoneCount(s3)};
  return std::nullopt;
}

}  // namespace zr

/*
 * Shifts 1 by the tries already counted: 3 gives 8 s, 5 or more 30 s.
 */
#include "link/reconnect_backoff.hpp"

namespace zr {

std::chrono::seconds ReconnectBackoff::next() {
  constexpr int kDoublings = 5;  // 1, 2, 4, 8, 16
  constexpr std::chrono::seconds kLongest{30};
  const int done = tries_++;
  return done < kDoublings ? std::chrono::seconds(1 << done) : kLongest;
}

}  // namespace zr

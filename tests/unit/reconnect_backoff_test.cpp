/*
 * Draws runs of waits from one backoff object, passed by reference so its state carries over
 * between draws, and checks them in seconds before and after a reset.
 */
#include "link/reconnect_backoff.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zr {
namespace {

std::vector<long> waits(ReconnectBackoff& backoff, int count) {
  std::vector<long> seconds;
  for (int i = 0; i < count; ++i) seconds.push_back(backoff.next().count());
  return seconds;
}

TEST(ReconnectBackoff, DoublesFromOneSecondToSixteenThenWaitsThirtyAndStartsOverOnSuccess) {
  ReconnectBackoff backoff;
  EXPECT_EQ(waits(backoff, 8), (std::vector<long>{1, 2, 4, 8, 16, 30, 30, 30}));
  EXPECT_EQ(backoff.tries(), 8);
  backoff.reset();
  EXPECT_EQ(waits(backoff, 3), (std::vector<long>{1, 2, 4}));
}

}  // namespace
}  // namespace zr

// Which zone is asked when: every zone within the period, spread over it; a zone that changed
// lately more often, for a while; a zone that was just sent a command at once.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "bridge/poll_schedule.hpp"

namespace zr::bridge {
namespace {

using namespace std::chrono_literals;
using Time = PollSchedule::Time;

const Time t0 = Time{} + 1000s;
const PollPeriods kPeriods{5000ms, 1000ms, 30000ms};

// Runs the schedule from `start` to `end`, asking each zone as it falls due, and counts the asks
// of each zone.
std::vector<int> asks(PollSchedule& schedule, Time start, Time end, ZoneId changing = {0, 0}) {
  std::vector<int> count(6, 0);
  for (auto [zone, due] = schedule.next(); due < end; std::tie(zone, due) = schedule.next()) {
    EXPECT_GE(due, start);
    ++count[zone.zone - 1];
    schedule.asked(zone, std::max(due, start), zone == changing);
  }
  return count;
}

std::vector<ZoneId> sixZones() { return {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}; }

TEST(PollSchedule, AsksEveryZoneOncePerPeriodSpreadOverIt) {
  PollSchedule schedule(sixZones(), kPeriods);
  schedule.restart(t0);
  std::vector<Time> firsts;
  for (int i = 0; i < 6; ++i) {
    const auto [zone, due] = schedule.next();
    EXPECT_EQ(zone.zone, i + 1);
    firsts.push_back(due);
    schedule.asked(zone, due, false);
  }
  EXPECT_EQ(firsts.front(), t0);
  EXPECT_EQ(firsts.back() - firsts.front(), 5000ms / 6 * 5);
  // Then once in every period, each.
  EXPECT_EQ(asks(schedule, t0, t0 + 5000ms + 60s), std::vector<int>(6, 12));
}

TEST(PollSchedule, AsksAZoneThatChangedLatelyMoreOftenForAWhile) {
  PollSchedule schedule(sixZones(), kPeriods);
  schedule.restart(t0);
  // Zone 3 changes at every answer for a minute: one ask a second while the change is recent.
  const auto first = asks(schedule, t0, t0 + 60s, {1, 3});
  EXPECT_GE(first[2], 58);
  EXPECT_LE(first[0], 12);
  // Once it stops changing, it falls back to the period after `lately`.
  const auto later = asks(schedule, t0 + 60s, t0 + 160s);
  EXPECT_LE(later[2], 30 + 15);
  const auto quiet = asks(schedule, t0 + 160s, t0 + 260s);
  EXPECT_EQ(quiet[2], 20);
}

TEST(PollSchedule, AsksAZoneAtOnceAfterACommandButNotBeforeOverdueOnes) {
  PollSchedule schedule(sixZones(), kPeriods);
  schedule.restart(t0);
  for (int i = 0; i < 6; ++i) {
    const auto [zone, due] = schedule.next();
    schedule.asked(zone, due, false);
  }
  // Zone 1 is due next at t0 + 5 s; a command to zone 5 at t0 + 2 s makes zone 5 due then.
  schedule.soon({1, 5}, t0 + 2s);
  EXPECT_EQ(schedule.next(), std::make_pair(ZoneId{1, 5}, t0 + 2s));
  // Late, at t0 + 7 s: zone 1 (due at t0 + 5 s) goes first; a command to zone 2, overdue since
  // t0 + 5.8 s, keeps its place before zone 3 (due at t0 + 6.7 s).
  schedule.asked({1, 5}, t0 + 2s, false);
  schedule.soon({1, 2}, t0 + 7s);
  EXPECT_EQ(schedule.next().first, (ZoneId{1, 1}));
  schedule.asked({1, 1}, t0 + 7s, false);
  EXPECT_EQ(schedule.next().first, (ZoneId{1, 2}));
}

TEST(PollSchedule, RefusesWhatCannotRun) {
  EXPECT_THROW(PollSchedule({}, kPeriods), std::invalid_argument);
  EXPECT_THROW(PollSchedule(sixZones(), PollPeriods{0ms, 1000ms, 1000ms}), std::invalid_argument);
  PollSchedule schedule(sixZones(), kPeriods);
  EXPECT_THROW(schedule.soon({2, 1}, t0), std::out_of_range);
}

}  // namespace
}  // namespace zr::bridge

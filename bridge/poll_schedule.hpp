#pragma once

#include <chrono>
#include <utility>
#include <vector>

#include "bridge/chain_layout.hpp"

namespace zr::bridge {

struct PollPeriods {
  // Every zone is asked at least this often.
  std::chrono::milliseconds every{5000};
  // A zone whose state changed within `lately` is asked this often.
  std::chrono::milliseconds often{1000};
  std::chrono::milliseconds lately{30000};
};

// Which zone to ask next and when. Holds no clock: the caller says what time it is.
class PollSchedule {
 public:
  using Time = std::chrono::steady_clock::time_point;

  PollSchedule(std::vector<ZoneId> zones, PollPeriods periods);

  // Every zone due again, spread evenly over one period from `now`: a link has come up.
  void restart(Time now);
  // The zone that is due first, and when; the earliest of equals is the one listed first.
  std::pair<ZoneId, Time> next() const;
  // `zone` was asked at `now`; `changed` if the answer told something new.
  void asked(ZoneId zone, Time now, bool changed);
  // `zone` is due at `now`: a command has just gone to it.
  void soon(ZoneId zone, Time now);

 private:
  struct Entry {
    ZoneId zone;
    Time due;
    Time changed;
    bool everChanged = false;
  };
  Entry& entry(ZoneId zone);

  std::vector<Entry> entries_;
  PollPeriods periods_;
};

}  // namespace zr::bridge

/*
 * Decides when each zone is polled, as a flat list of due times searched linearly. The caller
 * loops: next names the earliest zone, and after the poll asked moves that zone's due time on,
 * sooner if its state changed recently. Until asked is called, next keeps giving the same zone.
 */
#include "bridge/poll_schedule.hpp"

#include <algorithm>
#include <stdexcept>

namespace zr::bridge {

PollSchedule::PollSchedule(std::vector<ZoneId> zones, PollPeriods periods) : periods_(periods) {
  // Keeps the list non-empty, which the division in restart and the dereference in next rely on.
  if (zones.empty()) throw std::invalid_argument("nothing to poll");
  if (periods_.every <= std::chrono::milliseconds::zero() ||
      periods_.often <= std::chrono::milliseconds::zero())
    throw std::invalid_argument("a poll period is longer than zero");
  for (ZoneId zone : zones) entries_.push_back({zone, Time{}, Time{}});
}

void PollSchedule::restart(Time now) {
  // Six zones at 5000 ms give a step of 833 ms, so they fall due at 0, 833 and so on up to 4165.
  const auto step = periods_.every / static_cast<long>(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i)
    entries_[i].due = now + step * static_cast<long>(i);
}

std::pair<ZoneId, PollSchedule::Time> PollSchedule::next() const {
  const auto first = std::min_element(entries_.begin(), entries_.end(),
                                      [](const Entry& a, const Entry& b) { return a.due < b.due; });
  return {first->zone, first->due};
}

void PollSchedule::asked(ZoneId zone, Time now, bool changed) {
  Entry& asked = entry(zone);
  if (changed) {
    asked.changed = now;
    asked.everChanged = true;
  }
  // With the default periods, a zone last changed 29 s ago is due again in 1 s, and at exactly 30
  // s in 5 s. The flag is needed because the initial change time is the clock's epoch, which may
  // itself be recent.
  const bool lately = asked.everChanged && now - asked.changed < periods_.lately;
  // The smaller period wins, so a recent change cannot slow polling down when `often` is longer
  // than `every`.
  asked.due = now + (lately ? std::min(periods_.often, periods_.every) : periods_.every);
}

void PollSchedule::soon(ZoneId zone, Time now) {
  Entry& due = entry(zone);
  // Taking the minimum leaves an overdue zone its earlier place in the queue.
  due.due = std::min(due.due, now);
}

PollSchedule::Entry& PollSchedule::entry(ZoneId zone) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.zone == zone; });
  if (found == entries_.end()) throw std::out_of_range("that zone is not polled");
  return *found;
}

}  // namespace zr::bridge

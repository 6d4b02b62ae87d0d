/*
 * Keeps app time as a base value and the real moment it was last moved, both guarded by mutex_.
 * The script's thread reads the bare base; other threads add the scaled real time since that
 * moment.
 */
#include "script_clock.hpp"

#include <algorithm>

namespace zr {

namespace {
double secondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}
}  // namespace

// A zero, negative or NaN factor becomes 1, because sleep and wait divide by it.
ScriptClock::ScriptClock(double factor) : factor_(factor > 0 ? factor : 1.0) {}

double ScriptClock::now() const {
  std::lock_guard lock(mutex_);
  if (onScriptThread()) return now_;
  return now_ + secondsBetween(movedAt_, Steady::now()) * factor_;
}

void ScriptClock::sleep(double seconds) {
  if (seconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds / factor_));
  if (onScriptThread()) moveOn(seconds);
}

void ScriptClock::wait(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                       double seconds) {
  if (seconds <= 0) return;
  const auto start = Steady::now();
  // At factor 10 a wait of 5 asks for 0.5 real seconds; a signal after 0.2 moves app time by 2.
  const auto status = signal.wait_for(lock, std::chrono::duration<double>(seconds / factor_));
  if (!onScriptThread()) return;
  // Woken early: only as far as the real time taken, which a stall may have made longer.
  moveOn(status == std::cv_status::timeout
             ? seconds
             : std::min(seconds, secondsBetween(start, Steady::now()) * factor_));
}

void ScriptClock::moveOn(double seconds) {
  std::lock_guard lock(mutex_);
  now_ += seconds;
  movedAt_ = Steady::now();
}

}  // namespace zr

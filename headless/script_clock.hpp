#pragma once

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/clock.hpp"

namespace zr {

// App time for a script, `factor` times faster than real time. It moves only on the thread that
// made the clock and runs the script, and only by that thread's sleeps and waits: a sleep moves it
// by what it asked, a wait by the real time it took but never more than it asked. A machine that
// stalls the script's thread therefore never carries a frame past a wait's end, nor moves time
// between two lines of the script, and a wait's frames keep their own times. Another thread sees
// time run on with the real clock from where the script's thread last moved it, so its timeouts
// still run out while the script's thread is held up waiting for it.
class ScriptClock : public Clock {
 public:
  explicit ScriptClock(double factor = 1);
  double now() const override;
  void sleep(double seconds) override;
  void wait(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
            double seconds) override;

 private:
  using Steady = std::chrono::steady_clock;
  bool onScriptThread() const { return std::this_thread::get_id() == scriptThread_; }
  void moveOn(double seconds);

  double factor_;
  std::thread::id scriptThread_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  double now_ = 0;
  Steady::time_point movedAt_ = Steady::now();
};

}  // namespace zr

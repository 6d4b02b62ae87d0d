#include "platform/clock.hpp"

#include <thread>

namespace zr {

namespace {
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
void realSleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
}  // namespace

double RealClock::now() const { return secondsSince(start_); }
void RealClock::sleep(double seconds) { realSleep(seconds); }

ScaledClock::ScaledClock(double factor) : factor_(factor > 0 ? factor : 1.0) {}
double ScaledClock::now() const { return secondsSince(start_) * factor_; }
void ScaledClock::sleep(double seconds) { realSleep(seconds / factor_); }

double VirtualClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}
void VirtualClock::sleep(double seconds) { advance(seconds); }
void VirtualClock::advance(double seconds) {
  std::lock_guard lock(mutex_);
  if (seconds > 0) now_ += seconds;
}

}  // namespace zr

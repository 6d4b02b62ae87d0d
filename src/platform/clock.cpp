/*
 * Three ways of telling app time behind one interface. The real and scaled clocks count
 * steady-clock time from their own construction and share the helpers below, which return at once
 * when no positive time is asked for. The virtual clock holds a number that moves only through its
 * own calls, guarded by its own mutex.
 */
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
void realWait(std::condition_variable& signal, std::unique_lock<std::mutex>& lock, double seconds) {
  if (seconds > 0) signal.wait_for(lock, std::chrono::duration<double>(seconds));
}
}  // namespace

double RealClock::now() const { return secondsSince(start_); }
void RealClock::sleep(double seconds) { realSleep(seconds); }
void RealClock::wait(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                     double seconds) {
  realWait(signal, lock, seconds);
}

// A factor of zero, below zero or NaN becomes 1, so the divisions below stay valid.
ScaledClock::ScaledClock(double factor) : factor_(factor > 0 ? factor : 1.0) {}
double ScaledClock::now() const { return secondsSince(start_) * factor_; }
// At factor 10, a sleep of 5 app seconds takes 0.5 real seconds, while now() advances by 5.
void ScaledClock::sleep(double seconds) { realSleep(seconds / factor_); }
void ScaledClock::wait(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                       double seconds) {
  realWait(signal, lock, seconds / factor_);
}

double VirtualClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}
void VirtualClock::sleep(double seconds) { advance(seconds); }
void VirtualClock::wait(std::condition_variable&, std::unique_lock<std::mutex>& lock,
                        double seconds) {
  // Released as a real wait would do, so other threads can change what the caller waits for.
  lock.unlock();
  advance(seconds);
  lock.lock();
}
void VirtualClock::advance(double seconds) {
  std::lock_guard lock(mutex_);
  if (seconds > 0) now_ += seconds;
}

}  // namespace zr

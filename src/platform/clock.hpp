#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zr {

// App time in seconds. Everything that waits or measures a duration goes through one of these,
// so tests can run on virtual time and integration tests faster than real time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
  virtual void sleep(double seconds) = 0;
  // Waits on `signal` for at most `seconds`; may return early, as condition variables do.
  virtual void wait(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                    double seconds) = 0;
};

class RealClock : public Clock {
 public:
  double now() const override;
  void sleep(double seconds) override;
  void wait(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
            double seconds) override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// App time runs `factor` times faster than real time: every app duration is divided by it.
class ScaledClock : public Clock {
 public:
  explicit ScaledClock(double factor);
  double now() const override;
  void sleep(double seconds) override;
  void wait(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
            double seconds) override;
  double factor() const { return factor_; }

 private:
  double factor_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Time moves only when told to; a sleep or a wait advances it at once.
class VirtualClock : public Clock {
 public:
  double now() const override;
  void sleep(double seconds) override;
  void wait(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
            double seconds) override;
  void advance(double seconds);

 private:
  mutable std::mutex mutex_;
  double now_ = 0.0;
};

}  // namespace zr

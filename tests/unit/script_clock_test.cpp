#include "script_clock.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zr {
namespace {

using namespace std::chrono_literals;

// App time a hundred times real time throughout.
constexpr double kFactor = 100;

TEST(ScriptClock, OnTheScriptsThreadTimeMovesOnlyByItsSleepsAndWaits) {
  ScriptClock clock(kFactor);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(clock.now(), 0) << "real time between two pauses";
  clock.sleep(0.25);
  EXPECT_EQ(clock.now(), 0.25);

  // A wait woken early moves time as far as it really waited, not as far as it asked.
  std::mutex mutex;
  std::condition_variable signal;
  std::atomic<bool> woken = false;
  std::thread waker([&] {
    while (!woken) {
      std::this_thread::sleep_for(5ms);
      std::lock_guard lock(mutex);
      signal.notify_all();
    }
  });
  {
    std::unique_lock lock(mutex);
    clock.wait(signal, lock, 100);
  }
  woken = true;
  waker.join();
  EXPECT_GT(clock.now(), 0.25);
  EXPECT_LT(clock.now(), 0.25 + 100);
}

TEST(ScriptClock, AnotherThreadSeesTimeRunOnWhileTheScriptsThreadWaitsForIt) {
  ScriptClock clock(kFactor);
  clock.sleep(1);
  // A timeout of two seconds of app time, polled as a probe polls its connect.
  double waited = 0;
  std::thread timeout([&] {
    const double start = clock.now();
    const auto giveUp = std::chrono::steady_clock::now() + 2s;
    while (clock.now() - start < 2 && std::chrono::steady_clock::now() < giveUp) clock.sleep(0.5);
    waited = clock.now() - start;
  });
  timeout.join();
  EXPECT_GE(waited, 2);
  EXPECT_EQ(clock.now(), 1) << "the other thread's sleeps moved the script's time";
}

}  // namespace
}  // namespace zr

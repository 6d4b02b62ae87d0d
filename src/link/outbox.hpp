#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/network.hpp"

namespace zr {

// Hands writes to a stream in the order they were put, never making the one who puts them wait.
// What the stream takes at once leaves at once, in the caller's turn; the rest waits here, behind
// nothing but earlier writes, for the outbox's own thread to hand it over as the stream takes it.
// A write that is still waiting when its deadline passes, or a stream that fails, ends the
// outbox: `onFailure` is told why (on whichever thread found out), and every later put throws.
class Outbox {
 public:
  // Bytes that may wait at once; a device that takes nothing for the deadline holds far fewer.
  static constexpr std::size_t kCapacity = 64 * 1024;
  using FailureHandler = std::function<void(const std::string& reason)>;

  Outbox(std::shared_ptr<ByteStream> stream, std::chrono::milliseconds deadline,
         FailureHandler onFailure);
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;
  // Joins the outbox's thread, if a write ever had to wait; what still waits is dropped.
  ~Outbox();

  // Throws NetworkError once the outbox is closed or has failed, when the stream fails, or when
  // the outbox is full.
  void put(std::string bytes);
  // Every later put fails and the thread ends. Never waits.
  void close();

 private:
  using Clock = std::chrono::steady_clock;
  struct Waiting {
    std::string bytes;
    std::size_t sent = 0;
    Clock::time_point due;
  };

  void drain();
  // Ends the outbox under `lock`, then tells the handler with the lock let go.
  void fail(std::unique_lock<std::mutex>& lock, const std::string& reason);

  std::shared_ptr<ByteStream> stream_;
  const std::chrono::milliseconds deadline_;
  FailureHandler onFailure_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Waiting> waiting_;
  std::size_t waitingBytes_ = 0;
  bool closed_ = false;
  std::thread thread_;
};

}  // namespace zr

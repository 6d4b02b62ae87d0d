#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "link/outbox.hpp"
#include "platform/network.hpp"
#include "protocol/line_framer.hpp"

namespace zr {

// Writes command texts to a link, each followed by one LF and put in the link's outbox whole, so
// two sends never interleave and a send never waits for the device.
class LineWriter {
 public:
  LineWriter(std::shared_ptr<ByteStream> stream, std::chrono::milliseconds deadline,
             Outbox::FailureHandler onFailure)
      : outbox_(std::move(stream), deadline, std::move(onFailure)) {}
  // Throws NetworkError once the writer is closed or when the link fails.
  void send(std::string_view text);
  // Every later send fails. Never waits.
  void close() { outbox_.close(); }

 private:
  Outbox outbox_;
};

// Reads lines from a link; one caller at a time reads one whole line.
//
// Lines that stream in may be read together: once gathering is on, while lines come closer
// than half the gathering span, a read starts a span after the previous one unless something
// waits for a line, so a wake takes every line that came meanwhile (lines further apart would
// give a wait one line at most, a wake of its own for nothing). A read that waited goes on doing
// so while it brings more than one line; the first read after a quiet spell and a read after one
// that filled the buffer never wait, and `interrupt` ends a wait at once.
class LineReader {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Now = TimePoint (*)();

  explicit LineReader(std::shared_ptr<ByteStream> stream, Now now = &std::chrono::steady_clock::now)
      : stream_(std::move(stream)), now_(now) {}
  // The next line; nullopt once the stream has ended or was closed.
  std::optional<std::string> readLine();
  // A line has been read from the stream and not handed out yet.
  bool lineReady();

  // Before the first read. `waitedFor` is asked just before each wait; true reads at once.
  // A zero span turns gathering off.
  void gather(std::chrono::milliseconds span, std::function<bool()> waitedFor);
  // Any thread: a wait in progress, or one about to begin, ends at once.
  void interrupt();
  // Before the first read. Just before each read, `due` may name a time by which `work` should
  // run: if no bytes have come by then, it runs, and the read goes on waiting.
  void beforeReads(std::function<std::optional<TimePoint>()> due, std::function<void()> work);

 private:
  // Waits before the next read while lines stream in and nothing waits for one; true if it did.
  bool restWhileStreaming();
  // After a read that brought `lines` complete lines, having waited before it or not, and
  // filled the buffer or not.
  void noteRead(bool rested, std::size_t lines, bool filled);
  // Reads bytes, waiting for them no later than the time `due_` names, if any, before it runs
  // `work_` and waits on.
  std::size_t read(char* buffer, std::size_t size);

  std::mutex mutex_;
  std::shared_ptr<ByteStream> stream_;
  protocol::LineFramer framer_;
  bool ended_ = false;
  const Now now_;
  std::chrono::milliseconds span_{0};
  std::function<bool()> waitedFor_;
  std::function<std::optional<TimePoint>()> due_;
  std::function<void()> work_;
  // When the last read that brought bytes came, and whether the next one should wait.
  std::optional<TimePoint> lastRead_;
  bool streaming_ = false;

  std::mutex restMutex_;
  std::condition_variable restEnds_;
  std::uint64_t interruptions_ = 0;
};

}  // namespace zr

// The outbox over a stream that takes only what it has room for, as a socket whose device has
// stopped reading does: puts never wait, what waits leaves in order, and a write that waits past
// its deadline or a stream that fails ends the outbox.
#include "link/outbox.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/eventually.hpp"

namespace zr {
namespace {

using namespace std::chrono_literals;
using testing::eventually;

// Takes at most `room` bytes; a waiting writer is woken only when the test says so.
class ThrottledStream : public ByteStream {
 public:
  std::size_t readSome(char*, std::size_t) override { return 0; }
  void writeAll(std::string_view bytes) override { writeSome(bytes); }
  std::size_t writeSome(std::string_view bytes) override {
    std::lock_guard lock(mutex_);
    if (failure_) throw NetworkError(*failure_);
    const std::size_t n = std::min(room_, bytes.size());
    taken_.append(bytes.substr(0, n));
    room_ -= n;
    return n;
  }
  bool awaitWritable(std::chrono::milliseconds timeout) override {
    std::unique_lock lock(mutex_);
    return woken_.wait_for(lock, timeout, [this] { return awake_; });
  }
  void close() override {}

  // More room; `wake` lets a waiting writer see it.
  void grant(std::size_t bytes, bool wake = true) {
    std::lock_guard lock(mutex_);
    room_ += bytes;
    if (wake) wakeLocked();
  }
  void wake() {
    std::lock_guard lock(mutex_);
    wakeLocked();
  }
  void failWith(const std::string& reason) {
    std::lock_guard lock(mutex_);
    failure_ = reason;
    wakeLocked();
  }
  std::string taken() const {
    std::lock_guard lock(mutex_);
    return taken_;
  }

 private:
  void wakeLocked() {
    awake_ = true;
    woken_.notify_all();
  }

  mutable std::mutex mutex_;
  std::condition_variable woken_;
  bool awake_ = false;
  std::size_t room_ = 0;
  std::string taken_;
  std::optional<std::string> failure_;
};

class OutboxTest : public ::testing::Test {
 protected:
  Outbox& outbox(std::chrono::milliseconds deadline = 1h) {
    box.emplace(stream, deadline, [this](const std::string& reason) {
      std::lock_guard lock(mutex);
      failures.push_back(reason);
    });
    return *box;
  }
  std::vector<std::string> failed() {
    std::lock_guard lock(mutex);
    return failures;
  }
  static std::string putError(Outbox& box, std::string bytes) {
    try {
      box.put(std::move(bytes));
    } catch (const NetworkError& error) {
      return error.what();
    }
    return "";
  }

  std::shared_ptr<ThrottledStream> stream = std::make_shared<ThrottledStream>();
  std::mutex mutex;
  std::vector<std::string> failures;
  std::optional<Outbox> box;
};

// A later line queues behind the rest of an earlier one even when the stream has room again
// before the outbox's thread has noticed.
TEST_F(OutboxTest, WhatWaitsLeavesInOrderAndNeverInterleaved) {
  Outbox& box = outbox();
  // Not woken: the first put writes in its own turn, and its rest must wait for the wake below.
  stream->grant(4, false);
  box.put("?11\n\r\n");
  EXPECT_EQ(stream->taken(), "?11\n");
  stream->grant(64, false);
  box.put("<11PR01\n\r\n");
  box.put("?12\n\r\n");
  EXPECT_EQ(stream->taken(), "?11\n");
  stream->wake();
  ASSERT_TRUE(eventually([&] { return stream->taken().size() == 22; }));
  EXPECT_EQ(stream->taken(), "?11\n\r\n<11PR01\n\r\n?12\n\r\n");
  EXPECT_EQ(putError(box, "?13\n\r\n"), "");
  EXPECT_EQ(stream->taken(), "?11\n\r\n<11PR01\n\r\n?12\n\r\n?13\n\r\n");
  EXPECT_TRUE(failed().empty());
}

TEST_F(OutboxTest, ALineTheStreamDoesNotTakeByItsDeadlineEndsTheOutbox) {
  Outbox& box = outbox(20ms);
  box.put("?11\n\r\n");
  ASSERT_TRUE(eventually([&] { return !failed().empty(); }));
  EXPECT_EQ(failed(), std::vector<std::string>{"the device took no line for 20 ms"});
  EXPECT_EQ(putError(box, "?12\n\r\n"), "cannot write to a closed link");
  EXPECT_EQ(stream->taken(), "");
}

// Whether the stream fails in the put or while the outbox's thread hands over what waits, the
// handler hears of it once and every later put fails.
TEST_F(OutboxTest, AFailingStreamEndsTheOutbox) {
  for (const bool whileWaiting : {false, true}) {
    SCOPED_TRACE(whileWaiting ? "while a line waits" : "in the put");
    stream = std::make_shared<ThrottledStream>();
    failures.clear();
    Outbox& box = outbox();
    if (whileWaiting) {
      box.put("?11\n\r\n");
      stream->failWith("write to 127.0.0.1:8080: Broken pipe");
      ASSERT_TRUE(eventually([&] { return !failed().empty(); }));
    } else {
      stream->failWith("write to 127.0.0.1:8080: Broken pipe");
      EXPECT_EQ(putError(box, "?11\n\r\n"), "write to 127.0.0.1:8080: Broken pipe");
    }
    EXPECT_EQ(failed(), std::vector<std::string>{"write to 127.0.0.1:8080: Broken pipe"});
    EXPECT_EQ(putError(box, "?12\n\r\n"), "cannot write to a closed link");
    this->box.reset();
  }
}

// A full outbox turns away the one line that does not fit; what waits still leaves, in order.
TEST_F(OutboxTest, AFullOutboxRefusesALineAndKeepsTheRest) {
  Outbox& box = outbox();
  const std::string line = "<11VO20\n\r\n";
  std::string expected;
  while (expected.size() + line.size() <= Outbox::kCapacity) {
    box.put(line);
    expected += line;
  }
  EXPECT_EQ(putError(box, line), "the link is not taking lines");
  stream->grant(Outbox::kCapacity);
  ASSERT_TRUE(eventually([&] { return stream->taken().size() == expected.size(); }));
  EXPECT_EQ(stream->taken(), expected);
  EXPECT_TRUE(failed().empty());
}

}  // namespace
}  // namespace zr

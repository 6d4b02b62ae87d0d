#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "link/line_io.hpp"
#include "link/link.hpp"
#include "support/memory_network.hpp"

namespace zr {
namespace {

// A stream that hands out scripted pieces and records every write call separately.
class ScriptedStream : public ByteStream {
 public:
  explicit ScriptedStream(std::deque<std::string> pieces) : pieces_(std::move(pieces)) {}
  std::size_t readSome(char* buffer, std::size_t size) override {
    if (pieces_.empty()) return 0;
    std::string& piece = pieces_.front();
    const std::size_t n = std::min(size, piece.size());
    std::copy_n(piece.begin(), n, buffer);
    piece.erase(0, n);
    if (piece.empty()) pieces_.pop_front();
    return n;
  }
  void writeAll(std::string_view bytes) override {
    if (closed) throw NetworkError("closed");
    writes.emplace_back(bytes);
  }
  void close() override { closed = true; }
  std::vector<std::string> writes;
  bool closed = false;

 private:
  std::deque<std::string> pieces_;
};

TEST(LineWriter, SendsEachTextAndItsLfInOneWrite) {
  auto stream = std::make_shared<ScriptedStream>(std::deque<std::string>{});
  LineWriter writer(stream, std::chrono::seconds(2), nullptr);
  writer.send("<10PR01\n\r");
  writer.send("?12\n\r");
  EXPECT_EQ(stream->writes,
            (std::vector<std::string>{"\x3C\x31\x30\x50\x52\x30\x31\x0A\x0D\x0A", "?12\n\r\n"}));
}

// Closing the writer only stops it; the stream is its link's to close.
TEST(LineWriter, FailsOnceClosedAndWritesNothingMore) {
  auto stream = std::make_shared<ScriptedStream>(std::deque<std::string>{});
  LineWriter writer(stream, std::chrono::seconds(2), nullptr);
  writer.send("?11\n\r");
  writer.close();
  EXPECT_THROW(writer.send("?13\n\r"), NetworkError);
  EXPECT_EQ(stream->writes, (std::vector<std::string>{"?11\n\r\n"}));
  EXPECT_FALSE(stream->closed);
}

// A stream with no lock of its own over a write: it takes the bytes one at a time and lets any
// other writer in between them, as a socket may between the pieces of a partial write. Inside
// the first write it waits, a moment at most, for a second writer to come in after its first
// byte, so a writer that lets two sends overlap surely cuts a line.
class ByteByByteStream : public ByteStream {
 public:
  std::size_t readSome(char*, std::size_t) override { return 0; }
  void writeAll(std::string_view bytes) override {
    std::unique_lock lock(mutex_);
    const bool first = writes_++ == 0;
    ++inside_;
    changed_.notify_all();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes_.push_back(bytes[i]);
      if (first && i == 0)
        changed_.wait_for(lock, std::chrono::milliseconds(500), [&] { return inside_ > 1; });
      lock.unlock();
      std::this_thread::yield();
      lock.lock();
    }
    --inside_;
  }
  void close() override {}
  std::string bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int writes_ = 0;
  int inside_ = 0;
  std::string bytes_;
};

TEST(LineWriter, TwoThreadsSendingAtOnceLeaveWholeLines) {
  auto stream = std::make_shared<ByteByByteStream>();
  LineWriter writer(stream, std::chrono::seconds(2), nullptr);
  const std::string volume = "<11VO25\n\r";
  const std::string query = "?12\n\r";
  constexpr int kEach = 200;
  std::thread other([&] {
    for (int i = 0; i < kEach; ++i) writer.send(volume);
  });
  for (int i = 0; i < kEach; ++i) writer.send(query);
  other.join();

  const std::string sent = stream->bytes();
  std::string_view rest = sent;
  int volumes = 0, queries = 0;
  while (!rest.empty()) {
    if (rest.starts_with(volume + "\n")) {
      rest.remove_prefix(volume.size() + 1);
      ++volumes;
    } else if (rest.starts_with(query + "\n")) {
      rest.remove_prefix(query.size() + 1);
      ++queries;
    } else {
      FAIL() << "a line was cut into: "
             << ::testing::PrintToString(std::string(rest.substr(0, 24)));
    }
  }
  EXPECT_EQ(volumes, kEach);
  EXPECT_EQ(queries, kEach);
}

TEST(LineReader, FramesPiecesAndEndsWithTheUnterminatedRest) {
  auto stream = std::make_shared<ScriptedStream>(
      std::deque<std::string>{"#>1", "1\r", "\nOK\n\r", "\n", "tail"});
  LineReader reader(stream);
  std::vector<std::string> lines;
  while (auto line = reader.readLine()) lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"#>11", "OK", "", "tail"}));
  EXPECT_EQ(reader.readLine(), std::nullopt);
}

using std::chrono::milliseconds;

// Time as the reader sees it: each scripted read moves it to the piece's arrival. It stays long
// past on the steady clock, so a wait the reader begins ends at once and only its asking counts.
LineReader::TimePoint scriptedNow;
LineReader::TimePoint now() { return scriptedNow; }

// Hands out one piece per read at its arrival time and notes, for each read, how often the
// reader had asked whether anything waits for a line, which it does just before a wait.
class TimedStream : public ByteStream {
 public:
  struct Piece {
    int arrivesMs;
    std::string bytes;
  };
  explicit TimedStream(std::deque<Piece> pieces) : pieces_(std::move(pieces)) {}
  std::size_t readSome(char* buffer, std::size_t size) override {
    asksBeforeRead.push_back(asks);
    if (pieces_.empty()) return 0;
    Piece& piece = pieces_.front();
    scriptedNow = LineReader::TimePoint{} + milliseconds(piece.arrivesMs);
    const std::size_t n = piece.bytes.copy(buffer, size);
    // What the buffer could not take waits for the next read, as in a socket.
    piece.bytes.erase(0, n);
    if (piece.bytes.empty()) pieces_.pop_front();
    return n;
  }
  void writeAll(std::string_view) override {}
  void close() override {}
  int asks = 0;
  std::vector<int> asksBeforeRead;

 private:
  std::deque<Piece> pieces_;
};

// Lines that stream in are read together: a read waits while lines came closer than half the
// span, and goes on waiting while a wait gathers more than one line. The first read after a
// quiet spell, a read after one that filled the buffer, lines half a span or more apart (a wait
// would gather one line at most) and a zero span never wait.
TEST(LineReader, WaitsBeforeAReadOnlyWhileLinesStreamIn) {
  struct Read {
    int arrivesMs;
    int lines;
  };
  struct Case {
    const char* name;
    int spanMs;
    std::vector<Read> reads;
    // For each read, the last one finding the stream's end: whether the reader asked first.
    std::vector<bool> askedBefore;
  };
  const std::vector<Case> kCases = {
      {"a stream, a quiet spell, a stream",
       100,
       {{0, 1}, {10, 1}, {110, 10}, {210, 1}, {900, 1}, {905, 1}, {1005, 3}},
       {false, false, true, true, false, false, true, true}},
      // 400 lines fill the reader's buffer once: the rest is read at once, not after a wait.
      {"a read that fills the buffer",
       100,
       {{0, 1}, {10, 1}, {20, 400}, {30, 1}},
       {false, false, true, false, true, false}},
      {"lines a span apart",
       100,
       {{0, 1}, {100, 1}, {200, 1}, {300, 1}},
       {false, false, false, false, false}},
      {"lines just under a span apart",
       100,
       {{0, 1}, {95, 1}, {190, 1}, {285, 1}, {380, 1}},
       {false, false, false, false, false, false}},
      {"lines half a span apart",
       100,
       {{0, 1}, {50, 1}, {100, 1}, {150, 1}},
       {false, false, false, false, false}},
      {"gathering off", 0, {{0, 1}, {1, 1}, {2, 5}, {3, 1}}, {false, false, false, false, false}},
  };
  for (const auto& c : kCases) {
    std::deque<TimedStream::Piece> pieces;
    std::vector<std::string> sent;
    for (const Read& read : c.reads) {
      std::string bytes;
      for (int i = 0; i < read.lines; ++i) {
        sent.push_back("#>1100010000" + std::to_string(sent.size()));
        bytes += sent.back() + "\r\n";
      }
      pieces.push_back({read.arrivesMs, bytes});
    }
    auto stream = std::make_shared<TimedStream>(pieces);
    LineReader reader(stream, &now);
    reader.gather(milliseconds(c.spanMs), [&stream] {
      ++stream->asks;
      return false;
    });
    std::vector<std::string> lines;
    while (auto next = reader.readLine()) lines.push_back(*next);
    EXPECT_EQ(lines, sent) << c.name;
    std::vector<bool> asked;
    int before = 0;
    for (const int asks : stream->asksBeforeRead) {
      asked.push_back(asks > before);
      before = asks;
    }
    EXPECT_EQ(asked, c.askedBefore) << c.name;
  }
}

// Hands out one line per read. A read may be limited in time; the script says whether bytes
// come within it.
class AwaitedStream : public ByteStream {
 public:
  explicit AwaitedStream(std::deque<bool> comeInTime) : comeInTime_(std::move(comeInTime)) {}
  std::size_t readSome(char* buffer, std::size_t size) override {
    events.push_back("read");
    return next(buffer, size);
  }
  std::optional<std::size_t> readSomeWithin(char* buffer, std::size_t size,
                                            milliseconds timeout) override {
    events.push_back("read within " + std::to_string(timeout.count()));
    const bool came = comeInTime_.front();
    comeInTime_.pop_front();
    if (!came) return std::nullopt;
    return next(buffer, size);
  }
  void writeAll(std::string_view) override {}
  void close() override {}
  std::vector<std::string> events;

 private:
  std::size_t next(char* buffer, std::size_t size) {
    if (reads_ == 3) return 0;
    return std::string("#>1100010000" + std::to_string(reads_++) + "\r\n").copy(buffer, size);
  }
  std::deque<bool> comeInTime_;
  int reads_ = 0;
};

// Work due at a time runs before a read only once that time has passed with no bytes come; a
// read with nothing due never waits for bytes on its own.
TEST(LineReader, RunsDueWorkOnlyWhenNoBytesCameByItsTime) {
  struct Case {
    const char* name;
    std::optional<int> dueMs;  // after the reader's now
    std::deque<bool> comeInTime;
    std::vector<std::string> events;
  };
  const std::vector<Case> kCases = {
      {"nothing due", std::nullopt, {}, {"read", "read", "read", "read"}},
      {"bytes come first",
       250,
       {true, true, true, true},
       {"read within 250", "read within 250", "read within 250", "read within 250"}},
      {"the time runs out once",
       250,
       {true, false, true, true},
       {"read within 250", "read within 250", "work", "read", "read within 250",
        "read within 250"}},
      {"already due", -5, {}, {"work", "read", "work", "read", "work", "read", "work", "read"}},
  };
  for (const auto& c : kCases) {
    scriptedNow = LineReader::TimePoint{} + milliseconds(1000);
    auto stream = std::make_shared<AwaitedStream>(c.comeInTime);
    LineReader reader(stream, &now);
    reader.beforeReads(
        [&]() -> std::optional<LineReader::TimePoint> {
          if (!c.dueMs) return std::nullopt;
          return scriptedNow + milliseconds(*c.dueMs);
        },
        [&] { stream->events.push_back("work"); });
    int lines = 0;
    while (reader.readLine()) ++lines;
    EXPECT_EQ(lines, 3) << c.name;
    EXPECT_EQ(stream->events, c.events) << c.name;
  }
}

// A send may ask for an answer and the link's end leaves nothing to gather: either cuts the
// reader's wait short, however long it would be.
TEST(Link, ASendOrTheLinksEndCutsTheReadersWaitShort) {
  constexpr const char* kDevice = "127.0.0.5";
  MemoryNetwork network;
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  std::mutex mutex;
  std::condition_variable changed;
  int lines = 0;
  int waits = 0;
  const auto until = [&](const auto& done) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), done);
  };
  auto link = Link::open(network, kDevice, MemoryNetwork::kDevicePort, 1.0, [&](Link& opened) {
    opened.gatherStreams(std::chrono::hours(1), [&] {
      std::lock_guard lock(mutex);
      ++waits;
      changed.notify_all();
      return false;
    });
    while (opened.readLine()) {
      std::lock_guard lock(mutex);
      ++lines;
      changed.notify_all();
    }
  });
  const std::string line = "#>11000100002512100805\r\n";
  network.sendToClients(kDevice, line);
  ASSERT_TRUE(until([&] { return lines == 1; }));
  // Close to the first: the reader waits before its next read.
  network.sendToClients(kDevice, line);
  ASSERT_TRUE(until([&] { return lines == 2 && waits == 1; }));
  link->send("?11\n\r");
  EXPECT_TRUE(until([&] { return lines == 3; }));
  // The answer came alone: the next line is read as it comes, and the reader waits again.
  network.sendToClients(kDevice, line);
  ASSERT_TRUE(until([&] { return lines == 4 && waits == 2; }));
  auto closed = std::async(std::launch::async, [&] { link->close(); });
  EXPECT_EQ(closed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
}  // namespace zr

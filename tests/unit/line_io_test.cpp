#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "link/line_io.hpp"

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

}  // namespace
}  // namespace zr

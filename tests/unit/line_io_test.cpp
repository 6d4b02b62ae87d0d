#include <gtest/gtest.h>

#include <deque>
#include <mutex>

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
  LineWriter writer(stream);
  writer.send("<10PR01\n\r");
  writer.send("?12\n\r");
  EXPECT_EQ(stream->writes,
            (std::vector<std::string>{"\x3C\x31\x30\x50\x52\x30\x31\x0A\x0D\x0A", "?12\n\r\n"}));
}

// Closing the writer only stops it; the stream is its link's to close.
TEST(LineWriter, FailsOnceClosedAndWritesNothingMore) {
  auto stream = std::make_shared<ScriptedStream>(std::deque<std::string>{});
  LineWriter writer(stream);
  writer.send("?11\n\r");
  writer.close();
  EXPECT_THROW(writer.send("?13\n\r"), NetworkError);
  EXPECT_EQ(stream->writes, (std::vector<std::string>{"?11\n\r\n"}));
  EXPECT_FALSE(stream->closed);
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

// The line framer, fed in pieces of every size, against a model that frames one byte at a time;
// every line it yields is then cut as a status line and checked against the fixed positions.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "protocol/line_framer.hpp"
#include "protocol/status_line.hpp"

namespace {

using zr::protocol::LineFramer;
using zr::protocol::StatusField;
using zr::protocol::StatusPiece;

// LF, CR or CR LF end a line; the LF of a CR LF pair is skipped; a line keeps only `cap` bytes.
class ByteModel {
 public:
  explicit ByteModel(std::size_t cap) : cap_(cap) {}
  void feed(char byte) {
    const bool skip = skipLf_ && byte == '\n';
    skipLf_ = false;
    if (skip) return;
    if (byte == '\n' || byte == '\r') {
      lines.push_back(partial_);
      partial_.clear();
      skipLf_ = byte == '\r';
    } else if (partial_.size() < cap_) {
      partial_ += byte;
    }
  }
  std::optional<std::string> finish() {
    if (partial_.empty()) return std::nullopt;
    return partial_;
  }
  std::size_t buffered() const { return partial_.size(); }

  std::vector<std::string> lines;

 private:
  std::size_t cap_;
  std::string partial_;
  bool skipLf_ = false;
};

void checkCut(const std::string& line) {
  const auto pieces = zr::protocol::cutStatusLine(line);
  if (line.size() < 2 || line[0] != '#' || line[1] != '>') {
    FUZZ_CHECK(pieces.empty());
    return;
  }
  struct Position {
    StatusField field;
    std::size_t first, length;
  };
  const Position kOrder[] = {{StatusField::Connection, 0, 1}, {StatusField::Power, 7, 1},
                             {StatusField::Mute, 9, 1},       {StatusField::Volume, 12, 2},
                             {StatusField::Balance, 18, 2},   {StatusField::Treble, 14, 2},
                             {StatusField::Bass, 16, 2},      {StatusField::Source, 20, 2}};
  std::vector<StatusPiece> expected;
  for (const Position& p : kOrder) {
    if (line.size() < p.first + p.length) break;
    expected.push_back({p.field, std::string_view(line).substr(p.first, p.length)});
  }
  FUZZ_CHECK(std::vector<StatusPiece>(pieces.begin(), pieces.end()) == expected);
}

}  // namespace

// Byte 0 picks the line cap (small ones exercise cutting), byte 1 the piece sizes; the rest is
// the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t cap = (data[0] & 0x80) != 0 ? LineFramer::kDefaultMaxLine : 1 + data[0] % 40;
  std::uint32_t pieces = data[1];
  const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

  LineFramer framer(cap);
  ByteModel model(cap);
  std::vector<std::string> framed;
  for (std::size_t at = 0; at < stream.size();) {
    pieces = pieces * 1103515245 + 12345;
    const std::size_t length = std::min<std::size_t>(1 + (pieces >> 16) % 17, stream.size() - at);
    framer.feed(stream.substr(at, length));
    for (char byte : stream.substr(at, length)) model.feed(byte);
    at += length;
    while (auto line = framer.next()) framed.emplace_back(*line);
    FUZZ_CHECK(framer.buffered() == model.buffered());
    FUZZ_CHECK(framer.buffered() <= cap);
  }
  FUZZ_CHECK(framed == model.lines);
  FUZZ_CHECK(framer.finish() == model.finish());
  FUZZ_CHECK(!framer.finish() && framer.buffered() == 0);
  for (const auto& line : framed) checkCut(line);
  return 0;
}

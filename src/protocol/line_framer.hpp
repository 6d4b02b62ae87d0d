#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Splits incoming bytes into lines. LF, CR or CR LF end a line; a CR ends its line at once and a
// LF right after it is skipped, even when it arrives in a later piece. A line longer than the
// cap is cut there and the rest of it dropped, so a peer that never ends a line costs no memory.
// Each feed is one pass over its bytes into buffers that are reused: once warm, framing
// allocates nothing.
namespace zr::protocol {

class LineFramer {
 public:
  static constexpr std::size_t kDefaultMaxLine = 4096;
  explicit LineFramer(std::size_t maxLine = kDefaultMaxLine);

  void feed(std::string_view bytes);
  // The next complete line, if one has arrived. Lines stay valid until the next feed() or
  // finish().
  std::optional<std::string_view> next();
  // Complete lines waiting for next().
  std::size_t ready() const { return lines_.size() - taken_; }
  // At the end of the stream: the unterminated rest, if there is one (already capped), valid
  // like a line. Resets the partial line and the pending CR LF skip; complete lines not yet
  // taken stay queued, so drain next() first to keep the order.
  std::optional<std::string_view> finish();
  // Bytes held for the unterminated line; never more than the cap.
  std::size_t buffered() const { return text_.size() - partial_; }

 private:
  std::size_t maxLine_;
  // The complete lines, then the unterminated one from `partial_` on; `lines_` holds where each
  // complete line starts and ends, `taken_` how many of them next() has handed out.
  std::string text_;
  std::vector<std::pair<std::size_t, std::size_t>> lines_;
  std::size_t taken_ = 0;
  std::size_t partial_ = 0;
  bool skipLf_ = false;
};

}  // namespace zr::protocol

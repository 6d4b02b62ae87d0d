#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

// Splits incoming bytes into lines. LF, CR or CR LF end a line; a CR ends its line at once and a
// LF right after it is skipped, even when it arrives in a later piece. A line longer than the
// cap is cut there and the rest of it dropped, so a peer that never ends a line costs no memory.
namespace zr::protocol {

class LineFramer {
 public:
  static constexpr std::size_t kDefaultMaxLine = 4096;
  explicit LineFramer(std::size_t maxLine = kDefaultMaxLine);

  void feed(std::string_view bytes);
  // The next complete line, if one has arrived.
  std::optional<std::string> next();
  // At the end of the stream: the unterminated rest, if there is one (already capped). Resets
  // the partial line and the pending CR LF skip; complete lines not yet taken stay queued, so
  // drain next() first to keep the order.
  std::optional<std::string> finish();
  // Bytes held for the unterminated line; never more than the cap.
  std::size_t buffered() const;

 private:
  void appendCapped(std::string_view bytes);

  std::size_t maxLine_;
  std::string partial_;
  std::deque<std::string> lines_;
  bool skipLf_ = false;
};

}  // namespace zr::protocol

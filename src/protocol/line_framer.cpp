#include "protocol/line_framer.hpp"

#include <algorithm>
#include <cstring>

namespace zr::protocol {

namespace {

// Where a byte next occurs in one piece, looked up with memchr (a word or more at a time) and
// remembered until the framer has passed it, so each byte of the piece is scanned once.
class NextByte {
 public:
  NextByte(char byte, const char* end) : byte_(byte), end_(end) {}
  // The first occurrence at or after `at`, or the end of the piece.
  const char* from(const char* at) {
    if (!found_ || found_ < at) {
      found_ =
          static_cast<const char*>(std::memchr(at, byte_, static_cast<std::size_t>(end_ - at)));
      if (!found_) found_ = end_;
    }
    return found_;
  }

 private:
  char byte_;
  const char* end_;
  const char* found_ = nullptr;
};

}  // namespace

LineFramer::LineFramer(std::size_t maxLine) : maxLine_(maxLine) {}

void LineFramer::feed(std::string_view bytes) {
  if (taken_ != 0 && taken_ == lines_.size()) {
    // Every complete line has been taken: only the unterminated one is kept.
    text_.erase(0, partial_);
    lines_.clear();
    taken_ = 0;
    partial_ = 0;
  }
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  if (skipLf_ && at != end) {
    // The previous piece ended with a CR: an LF right after it completes that CR LF pair.
    if (*at == '\n') ++at;
    skipLf_ = false;
  }
  NextByte cr('\r', end);
  NextByte lf('\n', end);
  while (at != end) {
    const char* stop = std::min(cr.from(at), lf.from(at));
    // Bytes past the cap belong to the cut part of the line and are dropped.
    const std::size_t room = maxLine_ - buffered();
    text_.append(at, std::min(room, static_cast<std::size_t>(stop - at)));
    if (stop == end) return;
    lines_.emplace_back(partial_, text_.size());
    partial_ = text_.size();
    at = stop + 1;
    if (*stop == '\r') {
      if (at == end) {
        skipLf_ = true;  // the LF of a CR LF pair may arrive in the next piece
      } else if (*at == '\n') {
        ++at;
      }
    }
  }
}

std::optional<std::string_view> LineFramer::next() {
  if (taken_ == lines_.size()) return std::nullopt;
  const auto [start, stop] = lines_[taken_++];
  return std::string_view(text_).substr(start, stop - start);
}

std::optional<std::string_view> LineFramer::finish() {
  skipLf_ = false;
  if (buffered() == 0) return std::nullopt;
  const std::size_t start = partial_;
  partial_ = text_.size();
  return std::string_view(text_).substr(start);
}

}  // namespace zr::protocol

#include "protocol/line_framer.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace zr::protocol {

namespace {

// The first CR or LF in [from, to), or `to`. Eight bytes at a time: a word holds a byte b
// where (x - 0x01..) & ~x & 0x80.. is set for x = word ^ b repeated, and its lowest set bit
// (on a little-endian machine) is the first such byte.
const char* lineEnd(const char* from, const char* to) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHigh = 0x8080808080808080;
    auto holds = [](std::uint64_t word, char byte) {
      const std::uint64_t x = word ^ (static_cast<std::uint64_t>(byte) * kOnes);
      return (x - kOnes) & ~x & kHigh;
    };
    for (; to - from >= 8; from += 8) {
      std::uint64_t word;
      std::memcpy(&word, from, sizeof word);
      if (const std::uint64_t found = holds(word, '\r') | holds(word, '\n'))
        return from + std::countr_zero(found) / 8;
    }
  }
  return std::find_if(from, to, [](char c) { return c == '\r' || c == '\n'; });
}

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
  while (at != end) {
    const char* stop = lineEnd(at, end);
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

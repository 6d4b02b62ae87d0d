#include "protocol/line_framer.hpp"

#include <algorithm>
#include <utility>

namespace zr::protocol {

LineFramer::LineFramer(std::size_t maxLine) : maxLine_(maxLine) {}

void LineFramer::appendCapped(std::string_view bytes) {
  // Bytes past the cap belong to the cut part of the line and are dropped.
  if (partial_.size() >= maxLine_) return;
  partial_.append(bytes.substr(0, std::min(bytes.size(), maxLine_ - partial_.size())));
}

void LineFramer::feed(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  if (skipLf_ && n > 0) {
    // The previous piece ended with a CR: an LF right after it completes that CR LF pair.
    if (bytes[0] == '\n') i = 1;
    skipLf_ = false;
  }
  while (i < n) {
    const std::size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      appendCapped(bytes.substr(i));
      return;
    }
    appendCapped(bytes.substr(i, end - i));
    lines_.push_back(std::move(partial_));
    partial_.clear();
    std::size_t next = end + 1;
    if (bytes[end] == '\r') {
      if (next < n) {
        if (bytes[next] == '\n') ++next;
      } else {
        skipLf_ = true;  // the LF of a CR LF pair may arrive in the next piece
      }
    }
    i = next;
  }
}

std::optional<std::string> LineFramer::next() {
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

std::optional<std::string> LineFramer::finish() {
  skipLf_ = false;
  if (partial_.empty()) return std::nullopt;
  std::string rest = std::move(partial_);
  partial_.clear();
  return rest;
}

std::size_t LineFramer::buffered() const { return partial_.size(); }

}  // namespace zr::protocol

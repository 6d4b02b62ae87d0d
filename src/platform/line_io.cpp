/*
 * Frames text as lines over a byte stream: the writer queues each text with its LF and the reader
 * feeds chunks to a framer until a line is complete.
 */
#include "platform/line_io.hpp"

#include <array>

namespace zr {

void LineWriter::setAutoFlush(bool autoFlush) {
  std::lock_guard lock(mutex_);
  autoFlush_ = autoFlush;
}

void LineWriter::send(std::string_view text) {
  std::lock_guard lock(mutex_);
  if (closed_) throw NetworkError("cannot write to a closed link");
  pending_.append(text);
  pending_.push_back('\n');
  if (!autoFlush_) return;
  // Emptied before the write, so bytes whose write throws are dropped, not sent again with the
  // next text.
  std::string bytes = std::move(pending_);
  pending_.clear();
  stream_->writeAll(bytes);
}

void LineWriter::flush() {
  std::lock_guard lock(mutex_);
  if (closed_) throw NetworkError("cannot write to a closed link");
  if (pending_.empty()) return;
  std::string bytes = std::move(pending_);
  pending_.clear();
  stream_->writeAll(bytes);
}

void LineWriter::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  stream_->close();
}

std::optional<std::string> LineReader::readLine() {
  std::lock_guard lock(mutex_);
  std::array<char, 1024> buffer{};
  while (true) {
    // One read may bring several lines; those are handed out before the stream is read again.
    if (auto line = framer_.next()) return line;
    if (ended_) return std::nullopt;
    std::size_t n = stream_->readSome(buffer.data(), buffer.size());
    if (n == 0) {
      ended_ = true;
      return framer_.finish();
    }
    framer_.feed(std::string_view(buffer.data(), n));
  }
}

// Takes no lock, since readLine holds the mutex while blocked in readSome and this close must wake
// it.
void LineReader::close() { stream_->close(); }

}  // namespace zr

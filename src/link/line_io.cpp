#include "link/line_io.hpp"

#include <array>

namespace zr {

void LineWriter::send(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 1);
  bytes.append(text);
  bytes.push_back('\n');
  outbox_.put(std::move(bytes));
}

std::optional<std::string> LineReader::readLine() {
  std::lock_guard lock(mutex_);
  std::array<char, 1024> buffer{};
  while (true) {
    if (auto line = framer_.next()) return std::string(*line);
    if (ended_) return std::nullopt;
    std::size_t n = stream_->readSome(buffer.data(), buffer.size());
    if (n == 0) {
      ended_ = true;
      if (auto rest = framer_.finish()) return std::string(*rest);
      return std::nullopt;
    }
    framer_.feed(std::string_view(buffer.data(), n));
  }
}

}  // namespace zr

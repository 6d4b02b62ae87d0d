#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/network.hpp"
#include "protocol/line_framer.hpp"

namespace zr {

// Writes command texts to a link, each followed by one LF and handed to the stream in one write,
// so two sends never interleave.
class LineWriter {
 public:
  explicit LineWriter(std::shared_ptr<ByteStream> stream) : stream_(std::move(stream)) {}
  // Throws NetworkError once the writer is closed or when the link fails.
  void send(std::string_view text);
  // Every later send fails. Never waits, not even for a send blocked in the stream: closing the
  // stream is what wakes that one.
  void close() { closed_ = true; }

 private:
  std::mutex mutex_;
  std::shared_ptr<ByteStream> stream_;
  std::atomic<bool> closed_ = false;
};

// Reads lines from a link; one caller at a time reads one whole line.
class LineReader {
 public:
  explicit LineReader(std::shared_ptr<ByteStream> stream) : stream_(std::move(stream)) {}
  // The next line; nullopt once the stream has ended or was closed.
  std::optional<std::string> readLine();

 private:
  std::mutex mutex_;
  std::shared_ptr<ByteStream> stream_;
  protocol::LineFramer framer_;
  bool ended_ = false;
};

}  // namespace zr

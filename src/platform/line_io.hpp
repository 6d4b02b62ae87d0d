#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/network.hpp"
#include "protocol/line_framer.hpp"

namespace zr {

// Writes command texts to a link, each followed by one LF. In auto-flush mode a text and its LF
// leave in one write; two sends never interleave.
class LineWriter {
 public:
  explicit LineWriter(std::shared_ptr<ByteStream> stream) : stream_(std::move(stream)) {}
  void setAutoFlush(bool autoFlush);
  // Throws NetworkError when the link is closed or failed.
  void send(std::string_view text);
  void flush();
  void close();

 private:
  std::mutex mutex_;
  std::shared_ptr<ByteStream> stream_;
  std::string pending_;
  bool autoFlush_ = false;
  bool closed_ = false;
};

// Reads lines from a link; one caller at a time reads one whole line.
class LineReader {
 public:
  explicit LineReader(std::shared_ptr<ByteStream> stream) : stream_(std::move(stream)) {}
  // The next line; nullopt once the stream has ended or was closed.
  std::optional<std::string> readLine();
  void close();

 private:
  std::mutex mutex_;
  std::shared_ptr<ByteStream> stream_;
  protocol::LineFramer framer_;
  bool ended_ = false;
};

}  // namespace zr

#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "link/outbox.hpp"
#include "platform/network.hpp"
#include "protocol/line_framer.hpp"

namespace zr {

// Writes command texts to a link, each followed by one LF and put in the link's outbox whole, so
// two sends never interleave and a send never waits for the device.
class LineWriter {
 public:
  LineWriter(std::shared_ptr<ByteStream> stream, std::chrono::milliseconds deadline,
             Outbox::FailureHandler onFailure)
      : outbox_(std::move(stream), deadline, std::move(onFailure)) {}
  // Throws NetworkError once the writer is closed or when the link fails.
  void send(std::string_view text);
  // Every later send fails. Never waits.
  void close() { outbox_.close(); }

 private:
  Outbox outbox_;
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

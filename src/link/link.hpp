#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "link/line_io.hpp"
#include "platform/network.hpp"

namespace zr {

// One connection to a device: its stream, the line writer and the line reader over it, and the
// thread that reads it. A link is opened whole, with its reader already running; it is closed
// whole, and its reader is joined in one place, `close`.
class Link {
 public:
  // The reader thread's body; it reads lines until `readLine` says the link has ended.
  using ReaderBody = std::function<void(Link&)>;

  // Connects to `host`:`port`, giving up after `timeout` seconds, and starts `body` on the
  // link's own thread. Throws NetworkError when the connect fails or times out.
  static std::shared_ptr<Link> open(Network& network, const std::string& host, int port,
                                    double timeout, ReaderBody body);
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;
  // Closes the link if nobody did.
  ~Link();

  // Writes one command text and its LF in one write. Throws NetworkError once the link is closed
  // or its reader has seen it end.
  void send(std::string_view text);
  // For the reader thread: the next line, or nullopt once the link has ended, failed or was
  // closed.
  std::optional<std::string> readLine();
  // Shuts the link down, which wakes a read or a write blocked on it, and joins the reader. On
  // the reader's own thread it cannot join; the reader then ends as soon as its body returns.
  void close();

  // The reader is still taking lines: the link is neither closed nor lost.
  bool reading() const { return reading_; }

 private:
  explicit Link(std::shared_ptr<ByteStream> stream);
  void shutDown();

  std::shared_ptr<ByteStream> stream_;
  LineWriter writer_;
  LineReader reader_;
  std::atomic<bool> reading_ = true;
  std::atomic<std::thread::id> readerId_;
  std::mutex joinMutex_;
  std::thread thread_;
};

}  // namespace zr

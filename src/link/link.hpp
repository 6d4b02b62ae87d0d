#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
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
// whole, and its reader is joined in one place, `close`. It ends when the device closes or
// resets it, a read fails (the socket's keepalive gave up on the device), or a line waits in the
// writer's outbox past `kWriteDeadline`.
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

  // A line the device has not taken within this long ends the link.
  static constexpr std::chrono::milliseconds kWriteDeadline{2000};

  // Hands one command text and its LF to the link whole, without waiting for the device: lines
  // leave in the order sent. Throws NetworkError once the link is closed or has ended.
  void send(std::string_view text);
  // For the reader thread: the next line, or nullopt once the link has ended, failed or was
  // closed; by then `reading` is false and every send fails.
  std::optional<std::string> readLine();
  // For the reader thread: a line has been read and waits for `readLine`, which then does not
  // wait.
  bool lineReady() { return reader_.lineReady(); }
  // For the reader thread, before its first read: lines that stream in are read together, a
  // read waiting up to `span` while `waitedFor` says nothing waits for a line (LineReader). A
  // send or the link's end cuts the wait short.
  void gatherStreams(std::chrono::milliseconds span, std::function<bool()> waitedFor) {
    reader_.gather(span, std::move(waitedFor));
  }
  // For the reader thread, before its first read (LineReader::beforeReads): `work` runs once
  // the time `due` names has passed with no bytes read.
  void beforeReads(std::function<std::optional<LineReader::TimePoint>()> due,
                   std::function<void()> work) {
    reader_.beforeReads(std::move(due), std::move(work));
  }
  // Shuts the link down, which wakes a read blocked on it, and joins the reader. On the reader's
  // own thread it cannot join; the reader then ends as soon as its body returns.
  void close();

  // The reader is still taking lines: the link is neither closed nor lost.
  bool reading() const { return reading_; }
  // This link among every link the program opens: never that of another, as an address may be.
  std::uint64_t serial() const { return serial_; }
  // The address it was opened to.
  const std::string& host() const { return host_; }
  // Why the link ended, once it has: closed from here, closed by the device, or what failed.
  std::string endReason() const;

  static constexpr const char* kClosedHere = "closed";
  static constexpr const char* kClosedByDevice = "closed by the device";

 private:
  Link(std::shared_ptr<ByteStream> stream, std::string host);
  // Keeps the first reason given, fails every later send and wakes the reader.
  void shutDown(const std::string& reason);
  // The reader is done, or a write failed: the link counts as ended from here on.
  void end(const std::string& reason);
  // Keeps the first reason the link ended for.
  void noteEnd(const std::string& reason);

  std::shared_ptr<ByteStream> stream_;
  const std::uint64_t serial_;
  const std::string host_;
  // Before the writer: its thread may still give a reason while the writer is destroyed.
  mutable std::mutex reasonMutex_;
  std::string endReason_;
  std::atomic<bool> reading_ = true;
  // Before the writer, for the same reason: ending the link interrupts the reader.
  LineReader reader_;
  LineWriter writer_;
  std::atomic<std::thread::id> readerId_;
  std::mutex joinMutex_;
  std::thread thread_;
};

}  // namespace zr

#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

struct NetworkError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A connected byte stream (the link). `readSome` blocks until bytes arrive and returns 0 at the
// end of the stream; `close` may be called from another thread and wakes a blocked read or write.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  virtual std::size_t readSome(char* buffer, std::size_t size) = 0;
  virtual void writeAll(std::string_view bytes) = 0;
  // Hands over as much of `bytes` as the stream takes without waiting and returns how much that
  // was. A stream whose writes never wait need not override these two.
  virtual std::size_t writeSome(std::string_view bytes) {
    writeAll(bytes);
    return bytes.size();
  }
  // Waits at most `timeout` until a write would take bytes, or the stream has failed or closed;
  // false if the time ran out.
  virtual bool awaitWritable(std::chrono::milliseconds /*timeout*/) { return true; }
  // Like readSome, but waits at most `timeout` for bytes: nullopt if none came and the stream
  // neither ended nor failed by then. A stream that does not override it never runs out.
  virtual std::optional<std::size_t> readSomeWithin(char* buffer, std::size_t size,
                                                    std::chrono::milliseconds /*timeout*/) {
    return readSome(buffer, size);
  }
  virtual void close() = 0;
};

// A socket for the reachability probe: an asynchronous connect whose completion is polled.
class ProbeSocket {
 public:
  virtual ~ProbeSocket() = default;
  // Starts the connect; throws if the host text names no IPv4 address or the target is refused
  // locally.
  virtual void beginConnect(const std::string& host, int port) = 0;
  // True once the connect has succeeded or failed.
  virtual bool completed() = 0;
  // Throws unless the connect succeeded.
  virtual void finish() = 0;
  virtual void close() = 0;
};

// How an operation of an AsyncStream ended.
enum class Completion {
  Done,
  // The peer ended the stream: reads only.
  Ended,
  // Refused, reset, unreachable, or closed from this end.
  Failed,
  // Its deadline passed first.
  TimedOut,
};

// A connection begun by a Dialer. Every call returns at once and each handler runs once, on the
// thread inside the dialer's `run`; use the stream only from that thread, or before `run` begins.
class AsyncStream {
 public:
  virtual ~AsyncStream() = default;
  // What is still pending `deadline` from now ends as TimedOut, and the stream is closed.
  virtual void expiresAfter(std::chrono::milliseconds deadline) = 0;
  virtual void write(std::string bytes, std::function<void(Completion)> done) = 0;
  // `done` gets Done with the next bytes received, valid for the call, or how the stream ended.
  virtual void read(std::function<void(Completion, std::string_view)> done) = 0;
  // Ends the connection at once; a handler still pending gets Failed.
  virtual void close() = 0;
};

// Many connects in flight at once without a thread each, every one under its own deadline.
class Dialer {
 public:
  virtual ~Dialer() = default;
  // Makes room for `connections` in flight at once where it can and says how many fit, at
  // least one.
  virtual int reserve(int connections) = 0;
  // Begins a connect; `done` gets Done, Failed, or TimedOut once `deadline` has passed. Throws
  // NetworkError, before any socket exists, for a host that is no numeric address or a target
  // refused locally.
  virtual std::shared_ptr<AsyncStream> connect(const std::string& host, int port,
                                               std::chrono::milliseconds deadline,
                                               std::function<void(Completion)> done) = 0;
  // Runs the handlers on the calling thread until none is pending.
  virtual void run() = 0;
  // From any thread: `task` runs on the thread inside `run`, after the handlers already due.
  virtual void post(std::function<void()> task) = 0;
};

struct HostAddress {
  std::string text;
  bool ipv4 = false;
};

class Network {
 public:
  virtual ~Network() = default;
  virtual std::shared_ptr<ProbeSocket> newProbeSocket() = 0;
  // Connects, waiting at most `timeout` seconds; throws NetworkError on failure or timeout.
  virtual std::shared_ptr<ByteStream> connect(const std::string& host, int port,
                                              double timeout) = 0;
  // For many connects at once, on a thread the caller gives it.
  virtual std::unique_ptr<Dialer> newDialer() = 0;
  // The phone's own addresses, in the order the system lists them.
  virtual std::vector<HostAddress> ownAddresses() = 0;
};

// ZONE_REMOTE_LOOPBACK_ONLY=1 limits every target to 127.0.0.0/8.
bool loopbackOnly();
// Throws NetworkError, before any packet is sent, for a target the guard refuses.
void checkTarget(const std::string& host);

}  // namespace zr

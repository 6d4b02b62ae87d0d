#pragma once

#include <cstddef>
#include <memory>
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
  // The phone's own addresses, in the order the system lists them.
  virtual std::vector<HostAddress> ownAddresses() = 0;
};

// ZONE_REMOTE_LOOPBACK_ONLY=1 limits every target to 127.0.0.0/8.
bool loopbackOnly();
// Throws NetworkError, before any packet is sent, for a target the guard refuses.
void checkTarget(const std::string& host);

}  // namespace zr

#pragma once

#include <asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sim/amp_model.hpp"

// A TCP server in front of amplifier chains: one chain per listening address.
namespace zr::sim {

enum class LineEnd { CrLf, Lf, Cr, LfCr };
std::string_view lineEndBytes(LineEnd lineEnd);

struct ServerOptions {
  std::vector<std::string> addresses{"127.0.0.1"};
  unsigned short port = 8080;
  LineEnd lineEnd = LineEnd::CrLf;
  // Accepts and reads, but never answers nor applies: a host that is no amplifier.
  bool silent = false;
  // Units in the chain, 1 to 3: a line for a unit beyond them is neither applied nor answered,
  // as a slave that is not there.
  int units = 3;
  // Each answer leaves this long after its query came, as a slow device or network would.
  std::chrono::milliseconds replyDelay{0};
  // Each received non-empty line as "<address>: <line>", flushed.
  std::ostream* log = nullptr;
  // Keeps every received non-empty line for received(); off by default, since it grows.
  bool recordLines = false;
  // A client that neither sends a non-empty line nor is sent anything for this long is closed;
  // zero: never.
  std::chrono::milliseconds idleTimeout{0};
};

// How long a listener waits after a failed accept (out of descriptors, say) before it tries
// again: the connection stays queued, so trying at once would spin.
inline constexpr std::chrono::milliseconds kAcceptRetry{100};

class AmpServer {
 public:
  // Listens on every address before it returns. Throws std::runtime_error for an address that
  // is no IP address, that cannot be bound, or that is not loopback while
  // ZONE_REMOTE_LOOPBACK_ONLY=1. Run `io` on one thread.
  AmpServer(asio::io_context& io, ServerOptions options);
  ~AmpServer();
  AmpServer(const AmpServer&) = delete;
  AmpServer& operator=(const AmpServer&) = delete;

  // Closes the listeners and every client link; callable from any thread. `io` then runs out
  // of work.
  void stop();

  // Thread-safe access to the chain of one listening address; throw std::out_of_range for an
  // address the server does not listen on.
  ZoneState zone(const std::string& address, char unit, int zone) const;
  // Applies a command line as a client's, e.g. to preset a zone or change it from elsewhere;
  // false for a line that is no command.
  bool apply(const std::string& address, std::string_view line);
  // A zone query "?12" as the device's own: the zone's status line goes to every client of the
  // address unasked, as a device that reports a change made at its panel. False for a line
  // that is no zone query of the chain.
  bool report(const std::string& address, std::string_view query);
  std::vector<std::string> received(const std::string& address) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// An AmpServer on its own thread, for tests that start the device in-process.
class AmpServerThread {
 public:
  explicit AmpServerThread(ServerOptions options);
  ~AmpServerThread();
  AmpServer& server() { return server_; }

 private:
  asio::io_context io_;
  AmpServer server_;
  std::thread thread_;
};

}  // namespace zr::sim

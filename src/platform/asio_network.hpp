#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/network.hpp"

namespace asio {
class io_context;
}

namespace zr {

// The network over real sockets. A host text is resolved to one IPv4 address, which passes
// `checkTarget` before a socket is created.
// A probe socket's `finish` does not wait: it throws while the connect is still pending.
class AsioNetwork : public Network {
 public:
  AsioNetwork();

  std::shared_ptr<ProbeSocket> newProbeSocket() override;
  std::shared_ptr<ByteStream> connect(const std::string& host, int port, double timeout) override;
  // Each dialer runs a reactor of its own on the thread that calls its `run`.
  std::unique_ptr<Dialer> newDialer() override;
  // IPv4 addresses, loopback first, then IPv6 ones; or the list given to `setOwnAddresses`.
  std::vector<HostAddress> ownAddresses() override;
  void setOwnAddresses(std::vector<HostAddress> addresses);

 private:
  std::shared_ptr<asio::io_context> io_;
  std::mutex mutex_;
  std::optional<std::vector<HostAddress>> ownAddresses_;
};

}  // namespace zr

#include "platform/asio_network.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

namespace zr {
namespace {

using asio::ip::tcp;

std::error_code systemError(int code) {
  return std::error_code(code, asio::error::get_system_category());
}

std::string targetText(const std::string& host, int port) {
  return host + ":" + std::to_string(port);
}

// The IPv4 address a host text names: a dotted quad as it stands, anything else through the
// system's resolver. Under the loopback guard only "localhost" is looked up, so no lookup can
// leave the machine; the address found is what the guard checks and what is connected to.
tcp::endpoint resolve(asio::io_context& io, const std::string& host, int port) {
  if (port < 1 || port > 65535) throw NetworkError("no such port: " + targetText(host, port));
  std::error_code error;
  asio::ip::address_v4 address = asio::ip::make_address_v4(host, error);
  if (error) {
    if (loopbackOnly() && host != "localhost")
      throw NetworkError("refused by ZONE_REMOTE_LOOPBACK_ONLY: " + host);
    tcp::resolver resolver(io);
    const auto results = resolver.resolve(tcp::v4(), host, std::to_string(port),
                                          tcp::resolver::numeric_service, error);
    if (error) throw NetworkError("cannot resolve " + host + ": " + error.message());
    if (results.empty()) throw NetworkError("cannot resolve " + host + ": no IPv4 address");
    address = results.begin()->endpoint().address().to_v4();
  }
  checkTarget(address.to_string());
  return tcp::endpoint(address, static_cast<unsigned short>(port));
}

// The outcome of a connect begun without blocking, once the socket has turned writable.
std::error_code connectOutcome(int descriptor) {
  int code = 0;
  socklen_t size = sizeof code;
  if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &code, &size) != 0) code = errno;
  return systemError(code);
}

// Begins a connect of an open, non-blocking socket: its outcome if that is known at once, empty
// while the connect is under way. socket::connect would block even in non-blocking mode; the
// plain call returns at once.
std::optional<std::error_code> startConnect(tcp::socket& socket, const tcp::endpoint& endpoint) {
  if (::connect(socket.native_handle(), endpoint.data(), endpoint.size()) == 0)
    return std::error_code();
  const int code = errno;
  // An interrupted connect goes on by itself, like one in progress.
  if (code == EINPROGRESS || code == EINTR) return std::nullopt;
  return systemError(code);
}

// Every member takes the lock: a search thread may poll a probe that another thread closes.
class AsioProbeSocket final : public ProbeSocket {
 public:
  explicit AsioProbeSocket(std::shared_ptr<asio::io_context> io) : io_(std::move(io)) {}

  void beginConnect(const std::string& host, int port) override {
    const tcp::endpoint endpoint = resolve(*io_, host, port);
    std::lock_guard lock(mutex_);
    target_ = targetText(host, port);
    result_.reset();
    closed_ = false;
    socket_.emplace(*io_);
    std::error_code error;
    socket_->open(endpoint.protocol(), error);
    if (!error) socket_->non_blocking(true, error);
    if (error) {
      socket_.reset();
      throw NetworkError("connect to " + target_ + ": " + error.message());
    }
    result_ = startConnect(*socket_, endpoint);
  }

  bool completed() override {
    std::lock_guard lock(mutex_);
    return closed_ || outcomeKnown();
  }

  void finish() override {
    std::lock_guard lock(mutex_);
    if (closed_) throw NetworkError("probe of " + target_ + " was closed");
    if (!socket_) throw NetworkError("probe has no connect to finish");
    if (!outcomeKnown()) throw NetworkError("connect to " + target_ + " has not completed");
    if (*result_) throw NetworkError("connect to " + target_ + ": " + result_->message());
  }

  void close() override {
    std::lock_guard lock(mutex_);
    closed_ = true;
    socket_.reset();
  }

 private:
  // The socket turns writable once the connect has ended; SO_ERROR then tells how.
  bool outcomeKnown() {
    if (result_) return true;
    if (!socket_) return false;
    pollfd entry{socket_->native_handle(), POLLOUT, 0};
    if (::poll(&entry, 1, 0) <= 0) return false;
    result_ = connectOutcome(entry.fd);
    return true;
  }

  std::shared_ptr<asio::io_context> io_;
  std::mutex mutex_;
  std::optional<tcp::socket> socket_;
  std::optional<std::error_code> result_;
  std::string target_;
  bool closed_ = false;
};

class AsioByteStream final : public ByteStream {
 public:
  AsioByteStream(std::shared_ptr<asio::io_context> io, tcp::socket socket, std::string target)
      : io_(std::move(io)), socket_(std::move(socket)), target_(std::move(target)) {}

  std::size_t readSome(char* buffer, std::size_t size) override {
    if (closed_) return 0;
    // A read that may wait for ever waits without the timed read's limit.
    if (receiveTimeout_.count() != 0) setReceiveTimeout(std::chrono::milliseconds(0));
    std::error_code error;
    const std::size_t count = socket_.read_some(asio::buffer(buffer, size), error);
    if (!error) return count;
    if (error == asio::error::eof || closed_) return 0;
    throw NetworkError("read from " + target_ + ": " + error.message());
  }

  void writeAll(std::string_view bytes) override {
    std::lock_guard lock(writeMutex_);
    if (closed_) throw NetworkError("link to " + target_ + " is closed");
    std::error_code error;
    // Asio sends with MSG_NOSIGNAL, so a peer that has gone away gives an error, not SIGPIPE.
    asio::write(socket_, asio::buffer(bytes.data(), bytes.size()), error);
    if (error) throw NetworkError("write to " + target_ + ": " + error.message());
  }

  std::size_t writeSome(std::string_view bytes) override {
    std::lock_guard lock(writeMutex_);
    if (closed_) throw NetworkError("link to " + target_ + " is closed");
    // The socket stays blocking for the reader; this one call does not wait.
    const ssize_t sent =
        ::send(socket_.native_handle(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<std::size_t>(sent);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    throw NetworkError("write to " + target_ + ": " + systemError(errno).message());
  }

  bool awaitWritable(std::chrono::milliseconds timeout) override {
    // A shut-down or failed socket counts as writable, so the write that follows tells why.
    pollfd entry{socket_.native_handle(), POLLOUT, 0};
    const int ready = ::poll(&entry, 1,
                             static_cast<int>(std::clamp<long long>(
                                 timeout.count(), 0, std::numeric_limits<int>::max())));
    return ready != 0;
  }

  // The limit rides on the receive itself (SO_RCVTIMEO): one call that sleeps, where a poll
  // before the read would be two, and each costs a wake-up's worth of work on a sleeping thread.
  std::optional<std::size_t> readSomeWithin(char* buffer, std::size_t size,
                                            std::chrono::milliseconds timeout) override {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      if (closed_) return 0;
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // Out of time: only what has come already.
      const int flags = left.count() > 0 ? 0 : MSG_DONTWAIT;
      if (left.count() > 0) setReceiveTimeout(left);
      const ssize_t got = ::recv(socket_.native_handle(), buffer, size, flags);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
      if (closed_) return 0;
      throw NetworkError("read from " + target_ + ": " + systemError(errno).message());
    }
  }

  void close() override {
    if (closed_.exchange(true)) return;
    // Shutting down wakes a blocked read or write; the descriptor is released only with the
    // stream, so its number is never reused under a reader or writer still inside a call.
    std::error_code alreadyDisconnected;
    socket_.shutdown(tcp::socket::shutdown_both, alreadyDisconnected);
  }

 private:
  // The reader's alone: a receive limit of zero waits for ever.
  void setReceiveTimeout(std::chrono::milliseconds timeout) {
    if (timeout == receiveTimeout_) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    const timeval limit{
        .tv_sec = static_cast<time_t>(seconds.count()),
        .tv_usec = static_cast<suseconds_t>(std::chrono::microseconds(timeout - seconds).count())};
    if (::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0)
      throw NetworkError("read from " + target_ + ": " + systemError(errno).message());
    receiveTimeout_ = timeout;
  }

  std::shared_ptr<asio::io_context> io_;
  tcp::socket socket_;
  std::string target_;
  std::mutex writeMutex_;
  std::atomic<bool> closed_ = false;
  std::chrono::milliseconds receiveTimeout_{0};
};

// asio's connect() has no deadline, and the kernel retries an unanswered SYN for minutes: the
// connect is begun without blocking and its outcome awaited in poll() until `deadline`.
std::error_code connectBefore(tcp::socket& socket, const tcp::endpoint& endpoint,
                              std::chrono::steady_clock::time_point deadline) {
  std::error_code error;
  socket.open(endpoint.protocol(), error);
  if (!error) socket.non_blocking(true, error);
  if (error) return error;
  std::optional<std::error_code> outcome = startConnect(socket, endpoint);
  if (!outcome) {
    pollfd entry{socket.native_handle(), POLLOUT, 0};
    constexpr long kLongestPoll = 1000;  // milliseconds, well inside poll()'s int
    while (true) {
      const long left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
              .count();
      const int ready = ::poll(&entry, 1, static_cast<int>(std::clamp(left, 0L, kLongestPoll)));
      if (ready > 0) break;
      if (ready < 0 && errno != EINTR) return systemError(errno);
      if (ready == 0 && left <= kLongestPoll) return asio::error::timed_out;
    }
    outcome = connectOutcome(entry.fd);
  }
  if (*outcome) return *outcome;
  socket.non_blocking(false, error);
  return error;
}

// A device that vanishes without a FIN or RST would otherwise count as linked until the kernel
// gives up retransmitting, about 15 minutes, and never if nothing is sent: keepalive probes
// after 3 s of quiet, one a second, and unacknowledged data or probes end the link after 6 s.
std::error_code watchForLoss(tcp::socket& socket) {
  constexpr int kIdleSeconds = 3;
  constexpr int kProbeIntervalSeconds = 1;
  constexpr int kProbes = 3;
  constexpr unsigned kUserTimeoutMs = (kIdleSeconds + kProbes * kProbeIntervalSeconds) * 1000;
  const int descriptor = socket.native_handle();
  const int on = 1;
  const auto set = [descriptor](int level, int name, const auto& value) {
    return ::setsockopt(descriptor, level, name, &value, sizeof value) == 0;
  };
  if (set(SOL_SOCKET, SO_KEEPALIVE, on) && set(IPPROTO_TCP, TCP_KEEPIDLE, kIdleSeconds) &&
      set(IPPROTO_TCP, TCP_KEEPINTVL, kProbeIntervalSeconds) &&
      set(IPPROTO_TCP, TCP_KEEPCNT, kProbes) && set(IPPROTO_TCP, TCP_USER_TIMEOUT, kUserTimeoutMs))
    return {};
  return systemError(errno);
}

std::vector<HostAddress> interfaceAddresses() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    throw NetworkError("cannot list the interfaces: " + systemError(errno).message());
  }
  const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(list, &::freeifaddrs);
  std::vector<HostAddress> addresses;
  std::vector<HostAddress> others;
  std::vector<HostAddress> ipv6;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0) continue;
    if (entry->ifa_addr->sa_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      const asio::ip::address_v4 address(ntohl(in->sin_addr.s_addr));
      (address.is_loopback() ? addresses : others).push_back({address.to_string(), true});
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
      asio::ip::address_v6::bytes_type bytes;
      std::memcpy(bytes.data(), in6->sin6_addr.s6_addr, bytes.size());
      ipv6.push_back({asio::ip::address_v6(bytes, in6->sin6_scope_id).to_string(), false});
    }
  }
  addresses.insert(addresses.end(), others.begin(), others.end());
  addresses.insert(addresses.end(), ipv6.begin(), ipv6.end());
  return addresses;
}

}  // namespace

AsioNetwork::AsioNetwork() : io_(std::make_shared<asio::io_context>()) {}

std::shared_ptr<ProbeSocket> AsioNetwork::newProbeSocket() {
  return std::make_shared<AsioProbeSocket>(io_);
}

std::shared_ptr<ByteStream> AsioNetwork::connect(const std::string& host, int port,
                                                 double timeout) {
  const tcp::endpoint endpoint = resolve(*io_, host, port);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(std::max(timeout, 0.0)));
  tcp::socket socket(*io_);
  std::error_code error = connectBefore(socket, endpoint, deadline);
  // Each line is written once and should leave at once.
  if (!error) socket.set_option(tcp::no_delay(true), error);
  if (!error) error = watchForLoss(socket);
  if (error) throw NetworkError("connect to " + targetText(host, port) + ": " + error.message());
  return std::make_shared<AsioByteStream>(io_, std::move(socket), targetText(host, port));
}

std::vector<HostAddress> AsioNetwork::ownAddresses() {
  std::lock_guard lock(mutex_);
  if (ownAddresses_) return *ownAddresses_;
  return interfaceAddresses();
}

void AsioNetwork::setOwnAddresses(std::vector<HostAddress> addresses) {
  std::lock_guard lock(mutex_);
  ownAddresses_ = std::move(addresses);
}

}  // namespace zr

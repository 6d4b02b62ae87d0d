#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "platform/asio_network.hpp"

namespace zr {
namespace {

using asio::ip::tcp;

// Descriptors left for the rest of the process (its links, the store, the window) beside the
// connections a dialer reserves.
constexpr long kSpareDescriptors = 64;

long openDescriptors() {
  std::error_code error;
  std::filesystem::directory_iterator entries("/proc/self/fd", error);
  return error ? 0 : std::distance(entries, std::filesystem::directory_iterator());
}

// Raises the soft limit on descriptors as far as the hard one allows when `wanted` more would
// not fit; nothing here uses select(), so descriptors past 1024 are safe. Returns how many fit.
long descriptorsFor(long wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  if (limit.rlim_cur == RLIM_INFINITY) return wanted;
  const long open = openDescriptors();
  const auto needed = static_cast<rlim_t>(open + wanted + kSpareDescriptors);
  if (limit.rlim_cur < needed) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return static_cast<long>(limit.rlim_cur) - open - kSpareDescriptors;
}

// One socket and one timer; the timer closes the socket when the deadline passes, so whatever
// is pending then ends with an error that is reported as TimedOut.
class AsioAsyncStream final : public AsyncStream,
                              public std::enable_shared_from_this<AsioAsyncStream> {
 public:
  explicit AsioAsyncStream(std::shared_ptr<asio::io_context> io)
      : io_(std::move(io)), socket_(*io_), timer_(*io_) {}

  void connect(const tcp::endpoint& target, std::chrono::milliseconds deadline,
               std::function<void(Completion)> done) {
    expiresAfter(deadline);
    socket_.async_connect(
        target, [self = shared_from_this(), done = std::move(done)](const std::error_code& error) {
          // The connect's deadline is over once it has ended; what follows sets its own.
          if (!error) self->disarm();
          done(self->completion(error));
        });
  }

  void expiresAfter(std::chrono::milliseconds deadline) override {
    disarm();
    timer_.expires_after(deadline);
    timer_.async_wait([self = shared_from_this(), armed = armed_](const std::error_code& error) {
      // A wait that was disarmed, or armed again since, is no deadline.
      if (error || armed != self->armed_) return;
      self->timedOut_ = true;
      self->close();
    });
  }

  void write(std::string bytes, std::function<void(Completion)> done) override {
    auto buffer = std::make_shared<std::string>(std::move(bytes));
    asio::async_write(
        socket_, asio::buffer(*buffer),
        [self = shared_from_this(), buffer, done = std::move(done)](
            const std::error_code& error, std::size_t) { done(self->completion(error)); });
  }

  void read(std::function<void(Completion, std::string_view)> done) override {
    socket_.async_read_some(
        asio::buffer(buffer_), [self = shared_from_this(), done = std::move(done)](
                                   const std::error_code& error, std::size_t count) {
          done(self->completion(error), std::string_view(self->buffer_.data(), error ? 0 : count));
        });
  }

  void close() override {
    disarm();
    std::error_code alreadyClosed;
    socket_.close(alreadyClosed);
  }

 private:
  void disarm() {
    ++armed_;
    timer_.cancel();
  }

  Completion completion(const std::error_code& error) const {
    if (!error) return Completion::Done;
    if (timedOut_) return Completion::TimedOut;
    if (error == asio::error::eof) return Completion::Ended;
    return Completion::Failed;
  }

  // Held so that the socket and the timer never outlive their context.
  std::shared_ptr<asio::io_context> io_;
  tcp::socket socket_;
  asio::steady_timer timer_;
  std::array<char, 512> buffer_{};
  unsigned armed_ = 0;
  bool timedOut_ = false;
};

class AsioDialer final : public Dialer {
 public:
  int reserve(int connections) override {
    return static_cast<int>(std::clamp<long>(descriptorsFor(connections), 1, connections));
  }

  std::shared_ptr<AsyncStream> connect(const std::string& host, int port,
                                       std::chrono::milliseconds deadline,
                                       std::function<void(Completion)> done) override {
    checkTarget(host);
    std::error_code error;
    // No lookups: a name would block the thread that runs every other connect.
    const auto address = asio::ip::make_address(host, error);
    if (error) throw NetworkError("not a numeric address: " + host);
    if (port < 1 || port > 65535) throw NetworkError("no such port: " + std::to_string(port));
    auto stream = std::make_shared<AsioAsyncStream>(io_);
    stream->connect(tcp::endpoint(address, static_cast<unsigned short>(port)), deadline,
                    std::move(done));
    return stream;
  }

  void run() override {
    io_->restart();
    io_->run();
  }

  void post(std::function<void()> task) override { asio::post(*io_, std::move(task)); }

 private:
  std::shared_ptr<asio::io_context> io_ = std::make_shared<asio::io_context>();
};

}  // namespace

std::unique_ptr<Dialer> AsioNetwork::newDialer() { return std::make_unique<AsioDialer>(); }

}  // namespace zr

#include "discovery/quick_scan.hpp"

#include <algorithm>
#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/address_v4.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "platform/network.hpp"
#include "protocol/line_framer.hpp"
#include "protocol/status_line.hpp"

namespace zr {

namespace {

using asio::ip::tcp;

// A status line is some twenty characters: a longer line is cut, not grown.
constexpr std::size_t kLongestLine = 256;

}  // namespace

struct QuickScan::Impl {
  Impl(asio::ip::address_v4::bytes_type network, Options options, std::function<void()> progress)
      : network(network), options(std::move(options)), progress(std::move(progress)) {}

  asio::ip::address_v4 host(int number) const {
    auto bytes = network;
    bytes[3] = static_cast<unsigned char>(number);
    return asio::ip::address_v4(bytes);
  }

  // The scan's thread runs everything below but `report`.
  void run();
  // Starts probes until the limit is in flight or no host is left.
  void launch();
  void done(int host, bool device);
  void stopAll();

  asio::io_context io;
  const asio::ip::address_v4::bytes_type network;
  const Options options;
  const std::function<void()> progress;
  int next = kFirstHost;
  bool stopping = false;
  std::map<int, std::shared_ptr<Probe>> live;

  mutable std::mutex mutex;
  Report report;
};

// One host: connect, write the query, read until a status line, each step under a deadline.
// Ending it closes its socket at once; the handlers still queued then find it over.
class QuickScan::Probe : public std::enable_shared_from_this<Probe> {
 public:
  Probe(Impl& scan, int host)
      : scan_(scan), host_(host), socket_(scan.io), timer_(scan.io), framer_(kLongestLine) {}

  void start() {
    const tcp::endpoint target(scan_.host(host_), static_cast<unsigned short>(scan_.options.port));
    try {
      checkTarget(target.address().to_string());
    } catch (const NetworkError&) {
      // Not ended here: `launch` is still filling the slots.
      asio::post(scan_.io, [self = shared_from_this()] { self->end(false); });
      return;
    }
    arm(scan_.options.connectDeadline);
    socket_.async_connect(target, [self = shared_from_this()](const std::error_code& error) {
      if (error) return self->end(false);
      self->ask();
    });
  }

  // Ends the probe without counting its host.
  void abandon() { close(); }

 private:
  void arm(std::chrono::milliseconds deadline) {
    ++phase_;
    timer_.expires_after(deadline);
    timer_.async_wait([self = shared_from_this(), phase = phase_](const std::error_code& error) {
      // A wait that a later step re-armed is no deadline of that step.
      if (!error && phase == self->phase_) self->end(false);
    });
  }

  void ask() {
    if (over_) return;
    arm(scan_.options.answerDeadline);
    asio::async_write(socket_, asio::buffer(scan_.options.query),
                      [self = shared_from_this()](const std::error_code& error, std::size_t) {
                        if (error) return self->end(false);
                        self->read();
                      });
  }

  void read() {
    socket_.async_read_some(
        asio::buffer(buffer_),
        [self = shared_from_this()](const std::error_code& error, std::size_t count) {
          if (error) {
            const auto rest = error == asio::error::eof ? self->framer_.finish() : std::nullopt;
            return self->end(rest && protocol::isStatusLine(*rest));
          }
          self->framer_.feed({self->buffer_.data(), count});
          while (const auto line = self->framer_.next())
            if (protocol::isStatusLine(*line)) return self->end(true);
          self->read();
        });
  }

  bool close() {
    if (over_) return false;
    over_ = true;
    timer_.cancel();
    std::error_code alreadyClosed;
    socket_.close(alreadyClosed);
    return true;
  }

  void end(bool device) {
    if (close()) scan_.done(host_, device);
  }

  Impl& scan_;
  const int host_;
  tcp::socket socket_;
  asio::steady_timer timer_;
  protocol::LineFramer framer_;
  std::array<char, 512> buffer_{};
  unsigned phase_ = 0;
  bool over_ = false;
};

void QuickScan::Impl::run() {
  io.run();
  {
    std::lock_guard lock(mutex);
    report.finished = true;
  }
  progress();
}

void QuickScan::Impl::launch() {
  while (!stopping && next <= kLastHost && static_cast<int>(live.size()) < options.inFlight) {
    const int number = next++;
    auto probe = std::make_shared<Probe>(*this, number);
    live.emplace(number, probe);
    probe->start();
  }
}

void QuickScan::Impl::done(int host, bool device) {
  live.erase(host);
  {
    std::lock_guard lock(mutex);
    ++report.hostsDone;
    if (device) {
      auto& devices = report.devices;
      devices.insert(std::lower_bound(devices.begin(), devices.end(), host), host);
    }
  }
  launch();
  progress();
}

void QuickScan::Impl::stopAll() {
  stopping = true;
  for (const auto& [number, probe] : live) probe->abandon();
  live.clear();
  std::lock_guard lock(mutex);
  report.cancelled = true;
}

QuickScan::QuickScan(const std::string& anyAddress, Options options,
                     std::function<void()> progress) {
  std::error_code error;
  const auto address = asio::ip::make_address_v4(anyAddress, error);
  if (error) throw std::invalid_argument("no IPv4 address: " + anyAddress);
  auto network = address.to_bytes();
  network[3] = 0;
  impl_ = std::make_shared<Impl>(network, std::move(options), std::move(progress));
  // Every host of a /24 is loopback or none is: the guard refuses all of them or none.
  checkTarget(impl_->host(kFirstHost).to_string());
  asio::post(impl_->io, [impl = impl_.get()] { impl->launch(); });
  thread_ = std::thread([impl = impl_] { impl->run(); });
}

QuickScan::~QuickScan() {
  cancel();
  thread_.join();
}

std::string QuickScan::address(int host) const { return impl_->host(host).to_string(); }

QuickScan::Report QuickScan::report() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->report;
}

void QuickScan::cancel() {
  asio::post(impl_->io, [impl = impl_.get()] { impl->stopAll(); });
}

}  // namespace zr

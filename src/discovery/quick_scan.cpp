#include "discovery/quick_scan.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

#include "protocol/line_framer.hpp"
#include "protocol/status_line.hpp"

namespace zr {

namespace {

// A status line is some twenty characters: a longer line is cut, not grown.
constexpr std::size_t kLongestLine = 256;

// "a.b.c." of the /24 that holds `address`, a dotted quad.
std::string networkPrefix(const std::string& address) {
  in_addr parsed{};
  if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1)
    throw std::invalid_argument("no IPv4 address: " + address);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&parsed.s_addr);
  std::string prefix;
  for (int part = 0; part < 3; ++part) prefix += std::to_string(bytes[part]) + ".";
  return prefix;
}

}  // namespace

struct QuickScan::Impl {
  Impl(std::unique_ptr<Dialer> dialer, std::string prefix, Options options,
       std::function<void()> progress)
      : dialer(std::move(dialer)),
        prefix(std::move(prefix)),
        options(std::move(options)),
        progress(std::move(progress)) {}

  std::string host(int number) const { return prefix + std::to_string(number); }

  // The scan's thread runs everything below but `report`, once the constructor has begun the
  // first host.
  void run();
  // Begins the next host; throws NetworkError when its connect cannot begin.
  void beginNext();
  // Begins hosts until the limit is in flight or no host is left.
  void launch();
  void done(int host, bool device);
  void stopAll();

  // Declared first, so it outlives the probes below.
  const std::unique_ptr<Dialer> dialer;
  const std::string prefix;
  const Options options;
  const std::function<void()> progress;
  int inFlight = 1;
  int next = kFirstHost;
  bool stopping = false;
  std::map<int, std::shared_ptr<Probe>> live;

  mutable std::mutex mutex;
  Report report;
};

// One host: connect, write the query, read until a status line, each step under a deadline; a
// connect that got no answer at all is tried again up to the attempts allowed. Ending it closes
// its connection at once; the handlers still queued then find it over.
class QuickScan::Probe : public std::enable_shared_from_this<Probe> {
 public:
  Probe(Impl& scan, int host) : scan_(scan), host_(host), framer_(kLongestLine) {}

  // Throws NetworkError when the connect cannot begin.
  void start() {
    ++attempts_;
    stream_ = scan_.dialer->connect(
        scan_.host(host_), scan_.options.port, scan_.options.connectDeadline,
        [self = shared_from_this()](Completion how) { self->connected(how); });
  }

  // Ends the probe without counting its host.
  void abandon() { close(); }

 private:
  void connected(Completion how) {
    if (over_) return;
    if (how == Completion::TimedOut && attempts_ < scan_.options.connectAttempts) {
      try {
        return start();
      } catch (const NetworkError&) {
        return end(false);
      }
    }
    if (how != Completion::Done) return end(false);
    stream_->expiresAfter(scan_.options.answerDeadline);
    stream_->write(scan_.options.query, [self = shared_from_this()](Completion written) {
      if (self->over_) return;
      if (written != Completion::Done) return self->end(false);
      self->read();
    });
  }

  void read() {
    stream_->read([self = shared_from_this()](Completion how, std::string_view bytes) {
      if (self->over_) return;
      if (how == Completion::Ended) {
        const auto rest = self->framer_.finish();
        return self->end(rest && protocol::isStatusLine(*rest));
      }
      if (how != Completion::Done) return self->end(false);
      self->framer_.feed(bytes);
      while (const auto line = self->framer_.next())
        if (protocol::isStatusLine(*line)) return self->end(true);
      self->read();
    });
  }

  bool close() {
    if (over_) return false;
    over_ = true;
    if (stream_) stream_->close();
    return true;
  }

  void end(bool device) {
    if (close()) scan_.done(host_, device);
  }

  Impl& scan_;
  const int host_;
  std::shared_ptr<AsyncStream> stream_;
  protocol::LineFramer framer_;
  int attempts_ = 0;
  bool over_ = false;
};

void QuickScan::Impl::run() {
  dialer->run();
  {
    std::lock_guard lock(mutex);
    report.finished = true;
  }
  progress();
}

void QuickScan::Impl::beginNext() {
  const int number = next++;
  auto probe = std::make_shared<Probe>(*this, number);
  probe->start();
  live.emplace(number, std::move(probe));
}

void QuickScan::Impl::launch() {
  while (!stopping && next <= kLastHost && static_cast<int>(live.size()) < inFlight) {
    try {
      beginNext();
    } catch (const NetworkError&) {
      // Counted once the slots are filled, not from inside this loop.
      dialer->post([this, number = next - 1] { done(number, false); });
    }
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

QuickScan::QuickScan(Network& network, const std::string& anyAddress, Options options,
                     std::function<void()> progress) {
  std::string prefix = networkPrefix(anyAddress);
  impl_ = std::make_shared<Impl>(network.newDialer(), std::move(prefix), std::move(options),
                                 std::move(progress));
  impl_->inFlight = impl_->dialer->reserve(std::clamp(impl_->options.inFlight, 1, kHosts));
  // The guard refuses every host of a /24 or none: it refuses the first here, on this thread,
  // before any socket exists.
  impl_->beginNext();
  impl_->dialer->post([impl = impl_.get()] { impl->launch(); });
  thread_ = std::thread([impl = impl_] { impl->run(); });
}

QuickScan::~QuickScan() {
  cancel();
  thread_.join();
}

std::string QuickScan::address(int host) const { return impl_->host(host); }

QuickScan::Report QuickScan::report() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->report;
}

void QuickScan::cancel() {
  impl_->dialer->post([impl = impl_.get()] { impl->stopAll(); });
}

}  // namespace zr

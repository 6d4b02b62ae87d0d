#include "sim/amp_server.hpp"

#include <array>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "protocol/line_framer.hpp"

namespace zr::sim {
namespace {

using asio::ip::tcp;

// One listening address and the chain behind it. Shared by the address's sessions and by
// callers on other threads, hence the lock.
struct Device {
  std::string address;
  mutable std::mutex mutex;
  AmpChain chain;
  std::vector<std::string> received;
};

// Non-printable bytes as \xNN, so a binary client cannot garble the log.
std::string printable(std::string_view line) {
  std::string out;
  for (const unsigned char c : line) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      std::array<char, 5> hex{};
      std::snprintf(hex.data(), hex.size(), "\\x%02X", c);
      out += hex.data();
    }
  }
  return out;
}

asio::ip::address loopbackCheckedAddress(const std::string& text) {
  std::error_code error;
  const auto address = asio::ip::make_address(text, error);
  if (error) throw std::runtime_error("not an IP address: \"" + text + "\"");
  const char* guard = std::getenv("ZONE_REMOTE_LOOPBACK_ONLY");
  if (guard != nullptr && std::string_view(guard) == "1" && !address.is_loopback())
    throw std::runtime_error("refusing to listen on " + text +
                             ": ZONE_REMOTE_LOOPBACK_ONLY=1 allows loopback addresses only");
  return address;
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::shared_ptr<Device> device,
          std::shared_ptr<const ServerOptions> options)
      : socket_(std::move(socket)),
        device_(std::move(device)),
        options_(std::move(options)),
        idle_(socket_.get_executor()) {}

  void start() {
    touch();
    read();
  }

  // A line the device sends unasked; it leaves after any answer already queued.
  void tell(const std::string& line) {
    if (socket_.is_open()) queue(line + std::string(lineEndBytes(options_->lineEnd)));
  }
  const Device& device() const { return *device_; }

  void close() {
    std::error_code ignored;
    socket_.close(ignored);
    idle_.cancel();
  }

 private:
  // A complete line from the client, or an answer sent, restarts the idle clock; bytes that end
  // no line do not, so a client cannot hold its descriptor by trickling them.
  void touch() {
    if (options_->idleTimeout.count() == 0) return;
    idle_.expires_after(options_->idleTimeout);
    idle_.async_wait([weak = weak_from_this()](std::error_code error) {
      const auto self = weak.lock();
      // A wait that had already fired when traffic came is stale: the expiry moved on.
      if (!error && self && self->idle_.expiry() <= std::chrono::steady_clock::now()) self->close();
    });
  }

  // Reading pauses while answers are queued, so a client that sends without reading is held
  // back by TCP instead of growing the queue.
  void read() {
    // Answers held back by a reply delay do not pause reading, so a write's end may find a read
    // still under way.
    if (reading_) return;
    reading_ = true;
    socket_.async_read_some(asio::buffer(buffer_),
                            [self = shared_from_this()](std::error_code error, std::size_t n) {
                              self->reading_ = false;
                              if (error) return self->close();
                              self->framer_.feed(std::string_view(self->buffer_.data(), n));
                              while (auto line = self->framer_.next()) self->handle(*line);
                              if (self->outbox_.empty()) self->read();
                            });
  }

  void handle(std::string_view line) {
    if (line.empty()) return;
    touch();
    if (options_->log != nullptr)
      *options_->log << device_->address << ": " << printable(line) << std::endl;
    std::optional<std::string> answer;
    {
      std::lock_guard lock(device_->mutex);
      if (options_->recordLines) device_->received.emplace_back(line);
      if (!options_->silent && present(line)) answer = device_->chain.apply(line);
    }
    if (!answer) return;
    std::string bytes = *answer + std::string(lineEndBytes(options_->lineEnd));
    if (options_->replyDelay.count() == 0) return queue(std::move(bytes));
    // Equal delays end in the order they began, so answers keep the order of their queries.
    auto timer = std::make_shared<asio::steady_timer>(socket_.get_executor(), options_->replyDelay);
    timer->async_wait([self = shared_from_this(), timer, bytes = std::move(bytes)](
                          std::error_code) mutable { self->queue(std::move(bytes)); });
  }

  void queue(std::string bytes) {
    outbox_.push_back(std::move(bytes));
    if (outbox_.size() == 1) writeNext();
  }

  // Whether the unit a query or command addresses is in the chain.
  bool present(std::string_view line) const {
    return line.size() < 2 || line[1] < '1' || line[1] > '9' || line[1] - '0' <= options_->units;
  }

  void writeNext() {
    asio::async_write(socket_, asio::buffer(outbox_.front()),
                      [self = shared_from_this()](std::error_code error, std::size_t) {
                        if (error) return self->close();
                        self->touch();
                        self->outbox_.pop_front();
                        if (!self->outbox_.empty()) return self->writeNext();
                        self->read();
                      });
  }

  tcp::socket socket_;
  std::shared_ptr<Device> device_;
  std::shared_ptr<const ServerOptions> options_;
  protocol::LineFramer framer_;
  std::array<char, 1024> buffer_{};
  std::deque<std::string> outbox_;
  bool reading_ = false;
  asio::steady_timer idle_;
};

}  // namespace

std::string_view lineEndBytes(LineEnd lineEnd) {
  switch (lineEnd) {
    case LineEnd::CrLf:
      return "\r\n";
    case LineEnd::Lf:
      return "\n";
    case LineEnd::Cr:
      return "\r";
    case LineEnd::LfCr:
      return "\n\r";
  }
  return "\r\n";
}

// Handlers hold the Impl, so the options, devices and sessions outlive every pending operation.
struct AmpServer::Impl : std::enable_shared_from_this<Impl> {
  struct Listener {
    tcp::acceptor acceptor;
    std::shared_ptr<Device> device;
    asio::steady_timer retry;
  };

  Impl(asio::io_context& io, ServerOptions opts)
      : io(io), options(std::make_shared<const ServerOptions>(std::move(opts))) {}

  void listen(const std::string& text) {
    const tcp::endpoint endpoint(loopbackCheckedAddress(text), options->port);
    auto device = std::make_shared<Device>();
    device->address = text;
    if (!devices.emplace(text, device).second)
      throw std::runtime_error("address given twice: " + text);
    auto& listener =
        listeners.emplace_back(Listener{tcp::acceptor(io), device, asio::steady_timer(io)});
    try {
      listener.acceptor.open(endpoint.protocol());
      listener.acceptor.set_option(tcp::acceptor::reuse_address(true));
      listener.acceptor.bind(endpoint);
      listener.acceptor.listen();
    } catch (const std::system_error& e) {
      throw std::runtime_error("cannot listen on " + text + ":" + std::to_string(options->port) +
                               ": " + e.what());
    }
  }

  void accept(Listener& listener) {
    listener.acceptor.async_accept([self = shared_from_this(), &listener](std::error_code error,
                                                                          tcp::socket socket) {
      if (self->stopped) return;
      if (error) {
        listener.retry.expires_after(kAcceptRetry);
        listener.retry.async_wait([self, &listener](std::error_code cancelled) {
          if (!cancelled && !self->stopped) self->accept(listener);
        });
        return;
      }
      auto session = std::make_shared<Session>(std::move(socket), listener.device, self->options);
      std::erase_if(self->sessions, [](const auto& weak) { return weak.expired(); });
      self->sessions.push_back(session);
      session->start();
      self->accept(listener);
    });
  }

  void stop() {
    stopped = true;
    for (auto& listener : listeners) {
      std::error_code ignored;
      listener.acceptor.close(ignored);
      listener.retry.cancel();
    }
    for (auto& weak : sessions)
      if (auto session = weak.lock()) session->close();
    sessions.clear();
  }

  Device& device(const std::string& address) const {
    const auto found = devices.find(address);
    if (found == devices.end()) throw std::out_of_range("not listening on " + address);
    return *found->second;
  }

  asio::io_context& io;
  std::shared_ptr<const ServerOptions> options;
  std::map<std::string, std::shared_ptr<Device>> devices;
  std::deque<Listener> listeners;
  // Touched on the io thread only.
  std::vector<std::weak_ptr<Session>> sessions;
  bool stopped = false;
};

AmpServer::AmpServer(asio::io_context& io, ServerOptions options)
    : impl_(std::make_shared<Impl>(io, std::move(options))) {
  for (const auto& address : impl_->options->addresses) impl_->listen(address);
  for (auto& listener : impl_->listeners) impl_->accept(listener);
}

AmpServer::~AmpServer() { stop(); }

void AmpServer::stop() {
  asio::post(impl_->io, [impl = impl_] { impl->stop(); });
}

ZoneState AmpServer::zone(const std::string& address, char unit, int zone) const {
  const Device& device = impl_->device(address);
  std::lock_guard lock(device.mutex);
  return device.chain.zone(unit, zone);
}

bool AmpServer::apply(const std::string& address, std::string_view line) {
  Device& device = impl_->device(address);
  std::lock_guard lock(device.mutex);
  return device.chain.applyCommand(line);
}

bool AmpServer::report(const std::string& address, std::string_view query) {
  Device& device = impl_->device(address);
  std::optional<std::string> line;
  {
    std::lock_guard lock(device.mutex);
    // A query changes nothing; anything else is refused before it could.
    if (query.starts_with('?')) line = device.chain.apply(query);
  }
  if (!line) return false;
  asio::post(impl_->io, [impl = impl_, &device, line = *line] {
    for (const auto& weak : impl->sessions)
      if (const auto session = weak.lock(); session && &session->device() == &device)
        session->tell(line);
  });
  return true;
}

std::vector<std::string> AmpServer::received(const std::string& address) const {
  const Device& device = impl_->device(address);
  std::lock_guard lock(device.mutex);
  return device.received;
}

AmpServerThread::AmpServerThread(ServerOptions options)
    : server_(io_, std::move(options)), thread_([this] { io_.run(); }) {}

AmpServerThread::~AmpServerThread() {
  server_.stop();
  thread_.join();
}

}  // namespace zr::sim

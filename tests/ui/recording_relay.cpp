/*
 * Relays TCP connections between clients and one device on a background thread, keeping a copy of
 * what the clients send. accept() takes a client, connects to the device and gives both sockets to
 * a Session, whose two pumps copy in opposite directions; the client's pump alone reports to
 * record(). Handlers append to sent_ on that thread while sent() may read it from another, so both
 * take mutex_.
 */
#include "recording_relay.hpp"

#include <array>
#include <asio/connect.hpp>
#include <asio/write.hpp>
#include <functional>
#include <memory>

namespace zr::testing {

namespace {

using asio::ip::tcp;

// Every pending read or write holds a shared_ptr to the session, keeping the sockets and buffers
// its handler refers to alive.
struct Session : std::enable_shared_from_this<Session> {
  Session(tcp::socket c, tcp::socket d) : client(std::move(c)), device(std::move(d)) {}

  // Copies from one socket to the other until either end closes, then closes both.
  void pump(tcp::socket& from, tcp::socket& to, std::array<char, 4096>& buffer,
            std::function<void(const char*, std::size_t)> seen) {
    from.async_read_some(asio::buffer(buffer), [self = shared_from_this(), &from, &to, &buffer,
                                                seen](asio::error_code error, std::size_t size) {
      if (error) return self->close();
      if (seen) seen(buffer.data(), size);
      // The next read waits until the whole block is written, since it reuses the same buffer.
      asio::async_write(to, asio::buffer(buffer.data(), size),
                        [self, &from, &to, &buffer, seen](asio::error_code e, std::size_t) {
                          if (e) return self->close();
                          self->pump(from, to, buffer, seen);
                        });
    });
  }
  void close() {
    // Closing cancels the other pump's pending operation, whose handler then closes again; the
    // error codes keep that from throwing.
    asio::error_code ignored;
    client.close(ignored);
    device.close(ignored);
  }

  tcp::socket client;
  tcp::socket device;
  std::array<char, 4096> up{};
  std::array<char, 4096> down{};
};

}  // namespace

RecordingRelay::RecordingRelay(const std::string& address, const std::string& device,
                               unsigned short port)
    : acceptor_(io_, tcp::endpoint(asio::ip::make_address(address), port)),
      device_(asio::ip::make_address(device), port) {
  // Queued before the thread starts, because run() returns at once when it has no work.
  accept();
  thread_ = std::thread([this] { io_.run(); });
}

RecordingRelay::~RecordingRelay() {
  io_.stop();
  thread_.join();
}

std::string RecordingRelay::sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

void RecordingRelay::record(const char* data, std::size_t size) {
  std::lock_guard lock(mutex_);
  sent_.append(data, size);
}

void RecordingRelay::accept() {
  acceptor_.async_accept([this](asio::error_code error, tcp::socket client) {
    if (error) return;
    tcp::socket device(io_);
    asio::error_code refused;
    // This connect blocks the thread, so no other session moves bytes until it returns.
    device.connect(device_, refused);
    if (!refused) {
      auto session = std::make_shared<Session>(std::move(client), std::move(device));
      session->pump(session->client, session->device, session->up,
                    [this](const char* data, std::size_t size) { record(data, size); });
      session->pump(session->device, session->client, session->down, nullptr);
    }
    accept();
  });
}

}  // namespace zr::testing

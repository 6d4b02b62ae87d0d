/*
 * Serves the fixed line from one io_context run on thread_. Accepting and reading each start
 * themselves again from their own handlers, while beat() starts a chain in which wait() leads to
 * push() and push() back to wait(). Once the thread runs, clients_, the timer and beat_ belong to
 * it, which is why setRate() posts its work instead of doing it; pushed_ is atomic because other
 * threads read it.
 */
#include "pushing_device.hpp"

#include <asio/post.hpp>
#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>
#include <istream>

namespace zr::bench {

namespace {

// Unit 1, zone 1: on, not muted, volume 25, treble 12, bass 10, balance 08, source 05.
const std::string kStatusLine = "#>11000100002512100805\r\n";

}  // namespace

// Each pending operation holds a shared pointer to its client, so the socket and buffer outlive
// the handler. A closed client stays in clients_, where send() turns it down.
struct PushingDevice::Client : std::enable_shared_from_this<Client> {
  explicit Client(asio::ip::tcp::socket s) : socket(std::move(s)) {}
  void read() {
    asio::async_read_until(socket, input, '\r',
                           [self = shared_from_this()](std::error_code error, std::size_t) {
                             if (error) return self->socket.close();
                             std::istream in(&self->input);
                             std::string line;
                             // One read may bring several lines: getline takes the first and the
                             // rest stays in input for the next read(). A '\n' after the '\r'
                             // merely starts the next line, which does no harm to a search for
                             // '?'.
                             std::getline(in, line, '\r');
                             if (line.find('?') != std::string::npos) self->send();
                             self->read();
                           });
  }
  // A slow reader drops lines rather than queueing them without end.
  bool send() {
    // Only one write may be under way on a socket, or the bytes of two lines could mix.
    if (writing || !socket.is_open()) return false;
    writing = true;
    asio::async_write(socket, asio::buffer(kStatusLine),
                      [self = shared_from_this()](std::error_code error, std::size_t) {
                        self->writing = false;
                        if (error) self->socket.close();
                      });
    return true;
  }
  asio::ip::tcp::socket socket;
  asio::streambuf input;
  bool writing = false;
};

PushingDevice::PushingDevice(const std::string& address, double rate)
    : acceptor_(io_, {asio::ip::make_address_v4(address), 8080}), timer_(io_) {
  // Both run before the thread exists, so they need no post. The pending accept also gives run()
  // work, without which it would return at once at rate 0.
  accept();
  beat(rate);
  thread_ = std::thread([this] { io_.run(); });
}

PushingDevice::~PushingDevice() {
  // run() must have returned before the members its handlers use are destroyed.
  io_.stop();
  thread_.join();
}

void PushingDevice::setRate(double rate) {
  asio::post(io_, [this, rate] { beat(rate); });
}

void PushingDevice::accept() {
  acceptor_.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
    if (error) return;
    clients_.push_back(std::make_shared<Client>(std::move(socket)));
    clients_.back()->read();
    accept();
  });
}

void PushingDevice::beat(double rate) {
  // Cancelling cannot recall a tick already queued as successful; its older number makes wait()
  // drop it.
  ++beat_;
  timer_.cancel();
  if (rate <= 0) return;
  period_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1 / rate));
  timer_.expires_after(period_);
  wait(beat_);
}

void PushingDevice::wait(unsigned beat) {
  timer_.async_wait([this, beat](std::error_code error) {
    if (!error && beat == beat_) push(beat);
  });
}

// On a fixed beat: a late tick does not shift the ones after it.
void PushingDevice::push(unsigned beat) {
  for (const auto& client : clients_) {
    if (client->send()) ++pushed_;
  }
  // Counted from the due time, not from now: with a 10 ms period, a tick due at 10 ms but handled
  // at 13 is followed by one at 20, not 23.
  timer_.expires_at(timer_.expiry() + period_);
  wait(beat);
}

}  // namespace zr::bench

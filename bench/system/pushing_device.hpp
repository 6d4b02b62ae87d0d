#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zr::bench {

// A device on port 8080 of a loopback address that answers every zone query with one fixed
// status line and sends the same line, unchanged, to every client `rate` times a second: lines
// that change nothing the app shows.
class PushingDevice {
 public:
  explicit PushingDevice(const std::string& address, double rate = 0);
  ~PushingDevice();
  PushingDevice(const PushingDevice&) = delete;
  PushingDevice& operator=(const PushingDevice&) = delete;

  // Lines sent unasked so far.
  unsigned long pushed() const { return pushed_; }
  // From now on, `rate` lines a second to every client; 0 sends none.
  void setRate(double rate);

 private:
  struct Client;
  void accept();
  void beat(double rate);
  void wait(unsigned beat);
  void push(unsigned beat);

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer timer_;
  std::chrono::steady_clock::duration period_{};
  // Counts the rates set: a tick of an earlier rate's beat sends nothing.
  unsigned beat_ = 0;
  std::vector<std::shared_ptr<Client>> clients_;
  std::atomic<unsigned long> pushed_ = 0;
  std::thread thread_;
};

}  // namespace zr::bench

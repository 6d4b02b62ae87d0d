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
  PushingDevice(const std::string& address, double rate);
  ~PushingDevice();
  PushingDevice(const PushingDevice&) = delete;
  PushingDevice& operator=(const PushingDevice&) = delete;

  // Lines sent unasked so far.
  unsigned long pushed() const { return pushed_; }

 private:
  struct Client;
  void accept();
  void push();

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer timer_;
  std::chrono::steady_clock::duration period_;
  std::vector<std::shared_ptr<Client>> clients_;
  std::atomic<unsigned long> pushed_ = 0;
  std::thread thread_;
};

}  // namespace zr::bench

#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <mutex>
#include <string>
#include <thread>

namespace zr::testing {

// What the app sends a device first: zone 1 asked for on the first frame, then twice by the unit
// refresh 0.5 s after scene start.
inline const std::string kStartUp = "?11\n\r\n?11\n\r\n?11\n\r\n";

// Listens on one loopback address and relays every connection to a device on another, keeping
// the exact bytes that clients send, in the order they arrive.
class RecordingRelay {
 public:
  RecordingRelay(const std::string& address, const std::string& device, unsigned short port);
  ~RecordingRelay();
  RecordingRelay(const RecordingRelay&) = delete;
  RecordingRelay& operator=(const RecordingRelay&) = delete;

  std::string sent() const;

 private:
  void accept();
  void record(const char* data, std::size_t size);

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  asio::ip::tcp::endpoint device_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string sent_;
};

}  // namespace zr::testing

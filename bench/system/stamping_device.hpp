#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "sim/amp_server.hpp"

namespace zr::bench {

using Clock = std::chrono::steady_clock;

// An amplifier on loopback addresses that notes, on the monotonic clock every process shares,
// when each line it receives has been framed.
class StampingDevice {
 public:
  explicit StampingDevice(std::vector<std::string> addresses);
  StampingDevice(const StampingDevice&) = delete;
  StampingDevice& operator=(const StampingDevice&) = delete;

  // When `line` first arrived from a client of `address` at or after `after`; waits up to
  // `timeout` for it.
  std::optional<Clock::time_point> arrival(const std::string& address, const std::string& line,
                                           Clock::time_point after,
                                           std::chrono::milliseconds timeout);
  // Like arrival(), without waiting.
  std::optional<Clock::time_point> arrived(const std::string& address, const std::string& line,
                                           Clock::time_point after);

 private:
  // The server's log, one "<address>: <line>" per line: stamped as each line ends.
  class Stamps : public std::streambuf {
   public:
    struct Stamp {
      Clock::time_point at;
      std::string text;
    };
    std::optional<Clock::time_point> find(const std::string& text, Clock::time_point after);
    std::mutex mutex;
    std::condition_variable added;

   protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

   private:
    void put(char c);
    std::string pending_;
    std::vector<Stamp> stamps_;
  };

  Stamps stamps_;
  std::ostream log_{&stamps_};
  sim::AmpServerThread device_;
};

}  // namespace zr::bench

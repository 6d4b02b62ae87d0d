#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zr {

// Probes port 8080 of hosts 1 to 254 of a /24 at once, a fixed number of connects in flight, and
// counts a host as a device only when it answers one zone query with a status line. It runs on a
// thread of its own from construction until every host is done or it is cancelled; its sockets
// and that thread are gone once `report().finished` holds.
class QuickScan {
 public:
  static constexpr int kFirstHost = 1;
  static constexpr int kLastHost = 254;
  static constexpr int kHosts = kLastHost - kFirstHost + 1;

  struct Options {
    int port = 8080;
    // Written once a connect has succeeded; the bytes go out as given.
    std::string query;
    int inFlight = 128;
    // A host that takes longer to accept is taken for absent.
    std::chrono::milliseconds connectDeadline{300};
    // From the accepted connect to the status line.
    std::chrono::milliseconds answerDeadline{300};
  };

  struct Report {
    int hostsDone = 0;
    // Host numbers of the devices, in rising order.
    std::vector<int> devices;
    bool finished = false;
    bool cancelled = false;
  };

  // The /24 is that of `anyAddress`, a dotted quad. Throws std::invalid_argument for any other
  // text, and NetworkError when the loopback guard refuses the /24, before any socket exists.
  // `progress` is called on the scan's thread after each host and once more at the end.
  QuickScan(const std::string& anyAddress, Options options, std::function<void()> progress);
  // Cancels and waits for the scan's thread.
  ~QuickScan();
  QuickScan(const QuickScan&) = delete;
  QuickScan& operator=(const QuickScan&) = delete;

  // The address of host `host` of the /24.
  std::string address(int host) const;
  Report report() const;
  // Closes every probe in flight and starts no more; `report().finished` follows soon after.
  void cancel();

 private:
  struct Impl;
  class Probe;
  std::shared_ptr<Impl> impl_;
  std::thread thread_;
};

}  // namespace zr

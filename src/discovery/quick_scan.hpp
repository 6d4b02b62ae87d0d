#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/network.hpp"

namespace zr {

// Probes port 8080 of hosts 1 to 254 of a /24 at once, through the network's dialer, and counts
// a host as a device only when it answers one zone query with a status line. It runs on a thread
// of its own from construction until every host is done or it is cancelled; its connections and
// that thread are gone once `report().finished` holds.
class QuickScan {
 public:
  static constexpr int kFirstHost = 1;
  static constexpr int kLastHost = 254;
  static constexpr int kHosts = kLastHost - kFirstHost + 1;

  struct Options {
    int port = 8080;
    // Written once a connect has succeeded; the bytes go out as given.
    std::string query;
    // Every host at once, as far as the dialer has room.
    int inFlight = kHosts;
    // A host that has not accepted by then is tried once more with a fresh connect: a lost SYN
    // is not resent by the kernel for a second, so a second try is what finds such a device.
    std::chrono::milliseconds connectDeadline{125};
    int connectAttempts = 2;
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
  // text, and NetworkError when `network` refuses the first host, before any socket exists.
  // `progress` is called on the scan's thread after each host and once more at the end.
  QuickScan(Network& network, const std::string& anyAddress, Options options,
            std::function<void()> progress);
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

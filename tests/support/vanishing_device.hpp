#pragma once

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace zr::testing {

// Moves the calling thread, and every thread and process it starts from then on, into a network
// namespace of its own with loopback up, so that packet rules set there touch nothing else.
// Empty when done, otherwise why it could not be.
inline std::atomic<bool> inPrivateNetwork = false;
inline std::string enterPrivateNetwork() {
  if (::geteuid() != 0) return "needs root for a network namespace of its own";
  if (::unshare(CLONE_NEWNET) != 0) return "cannot make a network namespace";
  if (std::system("ip link set lo up") != 0) return "cannot bring loopback up (ip needed)";
  inPrivateNetwork = true;
  return {};
}

// From now on every packet to or from `address` (a loopback address) is dropped, as when a
// device loses its power or its Wi-Fi: no FIN, no RST, no answer. Only inside a private network
// (`enterPrivateNetwork`). Empty when done, otherwise why it could not be.
inline std::string vanish(const std::string& address) {
  if (!inPrivateNetwork) return "not in a network of its own";
  const std::string rules =
      "nft add table ip zr_vanish 2>/dev/null; "
      "nft add chain ip zr_vanish out '{ type filter hook output priority 0; }' && "
      "nft add rule ip zr_vanish out ip daddr " +
      address +
      " drop && "
      "nft add rule ip zr_vanish out ip saddr " +
      address + " drop";
  if (std::system(rules.c_str()) != 0) return "cannot set the drop rules (nft needed)";
  return {};
}

// The same for every packet to or from TCP port `port`, whatever the address.
inline std::string vanishPort(int port) {
  if (!inPrivateNetwork) return "not in a network of its own";
  const std::string p = std::to_string(port);
  const std::string rules =
      "nft add table ip zr_vanish 2>/dev/null; "
      "nft add chain ip zr_vanish out '{ type filter hook output priority 0; }' && "
      "nft add rule ip zr_vanish out tcp dport " +
      p +
      " drop && "
      "nft add rule ip zr_vanish out tcp sport " +
      p + " drop";
  if (std::system(rules.c_str()) != 0) return "cannot set the drop rules (nft needed)";
  return {};
}

}  // namespace zr::testing

#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/line_framer.hpp"
#include "support/memory_network.hpp"

// What the in-memory network's sockets, streams and dialers share; only its own sources include
// this.
namespace zr::memory_network {

using Behaviour = MemoryNetwork::Behaviour;

// One connection as both of its ends see it.
struct Connection {
  std::string address;
  std::string inbound;
  protocol::LineFramer framer;
  bool closed = false;
  bool dropped = false;
  // Bytes were taken and the reader has not come back for more yet.
  bool handling = false;

  // A dropped link still has its end to give to its reader, who closes it then.
  bool quiet() const { return closed || (!dropped && inbound.empty() && !handling); }
};

struct Device {
  Behaviour behaviour = Behaviour::NoAnswer;
  std::string lineEnd;
  sim::AmpChain chain;
  std::string wire;
  std::vector<std::string> received;
  std::vector<std::weak_ptr<Connection>> links;
  int connectsTried = 0;
  // How long a dialed link waits for each answer, on its dialer's time.
  std::chrono::milliseconds answerDelay{0};
};

enum class Outcome { Pending, Connected, Refused };

// Throws NetworkError unless `host` is a dotted quad.
void requireAddress(const std::string& host);

}  // namespace zr::memory_network

namespace zr {

struct MemoryNetwork::State {
  using Connection = memory_network::Connection;
  using Device = memory_network::Device;
  using Outcome = memory_network::Outcome;

  // One lock and one condition for the whole network: every change wakes every waiter.
  mutable std::mutex mutex;
  std::condition_variable changed;
  Clock* clock = nullptr;
  std::map<std::string, Device> devices;
  std::vector<HostAddress> ownAddresses{{"127.0.0.1", true}};
  std::vector<std::string> probes;
  std::vector<std::string> dials;
  std::vector<std::weak_ptr<Connection>> links;
  int openProbes = 0;
  int openLinks = 0;
  int openDials = 0;

  // How a connect to `host` ends; `probe` for a probe or a dial, which the queue of a full
  // backlog still takes. Counts the try.
  Outcome outcome(const std::string& host, int port, bool probe);
  // A new link to the device at `host`, counted open.
  std::shared_ptr<Connection> openLink(const std::string& host);
  // Bytes written by the client: the device records them and answers what it answers.
  void deliver(Connection& link, std::string_view bytes);

  template <typename F>
  void forOpenLinks(const std::string& address, F&& f) {
    const auto found = devices.find(address);
    if (found == devices.end()) return;
    for (const auto& weak : found->second.links)
      if (auto link = weak.lock(); link && !link->closed && !link->dropped) f(*link);
    changed.notify_all();
  }

  // The device of the first link that is not quiet, if any.
  std::optional<std::string> busyDevice() const;
};

}  // namespace zr

#include "support/memory_network.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "protocol/line_framer.hpp"

namespace zr {
namespace {

using Behaviour = MemoryNetwork::Behaviour;

bool isIpv4(const std::string& text) {
  in_addr parsed{};
  return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

void requireAddress(const std::string& host) {
  if (!isIpv4(host)) throw NetworkError("not an IPv4 address: \"" + host + "\"");
}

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
};

enum class Outcome { Pending, Connected, Refused };

}  // namespace

struct MemoryNetwork::State {
  Clock* clock = nullptr;
  // One lock and one condition for the whole network: every change wakes every waiter.
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, Device> devices;
  std::vector<HostAddress> ownAddresses{{"127.0.0.1", true}};
  std::vector<std::string> probes;
  std::vector<std::weak_ptr<Connection>> links;
  int openProbes = 0;
  int openLinks = 0;

  Outcome outcome(const std::string& host, int port, bool probe) const {
    const auto found = devices.find(host);
    const Behaviour behaviour =
        found == devices.end() ? Behaviour::NoAnswer : found->second.behaviour;
    switch (behaviour) {
      case Behaviour::NoAnswer:
        return Outcome::Pending;
      case Behaviour::FullBacklog:
        if (port != kDevicePort) return Outcome::Refused;
        return probe ? Outcome::Connected : Outcome::Pending;
      case Behaviour::Refusing:
        return Outcome::Refused;
      case Behaviour::Amplifier:
      case Behaviour::Silent:
        return port == kDevicePort ? Outcome::Connected : Outcome::Refused;
    }
    return Outcome::Pending;
  }

  template <typename F>
  void forOpenLinks(const std::string& address, F&& f) {
    const auto found = devices.find(address);
    if (found == devices.end()) return;
    for (const auto& weak : found->second.links)
      if (auto link = weak.lock(); link && !link->closed && !link->dropped) f(*link);
    changed.notify_all();
  }

  // The device of the first link that is not quiet, if any.
  std::optional<std::string> busyDevice() const {
    for (const auto& weak : links)
      if (const auto link = weak.lock(); link && !link->quiet()) return link->address;
    return std::nullopt;
  }
};

namespace {

class MemoryProbe : public ProbeSocket {
 public:
  explicit MemoryProbe(std::shared_ptr<MemoryNetwork::State> state) : state_(std::move(state)) {}
  ~MemoryProbe() override { close(); }

  void beginConnect(const std::string& host, int port) override {
    std::lock_guard lock(state_->mutex);
    if (closed_) throw NetworkError("probe socket is closed");
    if (begun_) throw NetworkError("probe connect already started");
    requireAddress(host);
    state_->probes.push_back(host + ":" + std::to_string(port));
    outcome_ = state_->outcome(host, port, true);
    begun_ = true;
  }

  bool completed() override {
    std::lock_guard lock(state_->mutex);
    return closed_ || (begun_ && outcome_ != Outcome::Pending);
  }

  void finish() override {
    std::lock_guard lock(state_->mutex);
    if (closed_) throw NetworkError("probe socket is closed");
    if (!begun_) throw NetworkError("no probe connect started");
    if (outcome_ == Outcome::Pending) throw NetworkError("probe connect has not completed");
    if (outcome_ == Outcome::Refused) throw NetworkError("connection refused");
  }

  void close() override {
    std::lock_guard lock(state_->mutex);
    if (closed_) return;
    closed_ = true;
    --state_->openProbes;
  }

 private:
  std::shared_ptr<MemoryNetwork::State> state_;
  bool begun_ = false;
  bool closed_ = false;
  Outcome outcome_ = Outcome::Pending;
};

class MemoryStream : public ByteStream {
 public:
  MemoryStream(std::shared_ptr<MemoryNetwork::State> state, std::shared_ptr<Connection> link)
      : state_(std::move(state)), link_(std::move(link)) {}
  ~MemoryStream() override { close(); }

  std::size_t readSome(char* buffer, std::size_t size) override {
    std::unique_lock lock(state_->mutex);
    link_->handling = false;
    state_->changed.notify_all();
    while (true) {
      if (link_->closed) return 0;
      if (!link_->inbound.empty()) {
        const std::size_t n = std::min(size, link_->inbound.size());
        std::memcpy(buffer, link_->inbound.data(), n);
        link_->inbound.erase(0, n);
        link_->handling = true;
        return n;
      }
      if (link_->dropped) return 0;
      state_->changed.wait(lock);
    }
  }

  void writeAll(std::string_view bytes) override {
    std::lock_guard lock(state_->mutex);
    if (link_->closed) throw NetworkError("link is closed");
    if (link_->dropped) throw NetworkError("connection reset by peer");
    Device& device = state_->devices.at(link_->address);
    device.wire.append(bytes);
    link_->framer.feed(bytes);
    while (auto line = link_->framer.next()) {
      if (line->empty()) continue;
      device.received.emplace_back(*line);
      if (device.behaviour != Behaviour::Amplifier) continue;
      if (auto answer = device.chain.apply(*line)) link_->inbound += *answer + device.lineEnd;
    }
    state_->changed.notify_all();
  }

  void close() override {
    std::lock_guard lock(state_->mutex);
    if (link_->closed) return;
    link_->closed = true;
    --state_->openLinks;
    state_->changed.notify_all();
  }

 private:
  std::shared_ptr<MemoryNetwork::State> state_;
  std::shared_ptr<Connection> link_;
};

}  // namespace

MemoryNetwork::MemoryNetwork(Clock* clock) : state_(std::make_shared<State>()) {
  state_->clock = clock;
}

// Links can outlive the network; they end here so no reader waits on a network that is gone.
MemoryNetwork::~MemoryNetwork() {
  std::lock_guard lock(state_->mutex);
  for (const auto& weak : state_->links)
    if (auto link = weak.lock()) link->dropped = true;
  state_->changed.notify_all();
}

void MemoryNetwork::setDevice(const std::string& address, Behaviour behaviour,
                              std::string lineEnd) {
  std::lock_guard lock(state_->mutex);
  Device& device = state_->devices[address];
  device.behaviour = behaviour;
  device.lineEnd = std::move(lineEnd);
}

std::shared_ptr<ProbeSocket> MemoryNetwork::newProbeSocket() {
  std::lock_guard lock(state_->mutex);
  ++state_->openProbes;
  return std::make_shared<MemoryProbe>(state_);
}

std::shared_ptr<ByteStream> MemoryNetwork::connect(const std::string& host, int port,
                                                   double timeout) {
  std::unique_lock lock(state_->mutex);
  requireAddress(host);
  switch (state_->outcome(host, port, false)) {
    case Outcome::Pending:
      lock.unlock();
      if (state_->clock) state_->clock->sleep(timeout);
      throw NetworkError("connection to " + host + " timed out");
    case Outcome::Refused:
      throw NetworkError("connection to " + host + " refused");
    case Outcome::Connected:
      break;
  }
  auto link = std::make_shared<Connection>();
  link->address = host;
  state_->devices.at(host).links.push_back(link);
  std::erase_if(state_->links, [](const auto& weak) { return weak.expired(); });
  state_->links.push_back(link);
  ++state_->openLinks;
  return std::make_shared<MemoryStream>(state_, std::move(link));
}

std::vector<HostAddress> MemoryNetwork::ownAddresses() {
  std::lock_guard lock(state_->mutex);
  return state_->ownAddresses;
}

void MemoryNetwork::setOwnAddresses(std::vector<HostAddress> addresses) {
  std::lock_guard lock(state_->mutex);
  state_->ownAddresses = std::move(addresses);
}

std::string MemoryNetwork::wire(const std::string& address) const {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->devices.find(address);
  return found == state_->devices.end() ? std::string() : found->second.wire;
}

std::vector<std::string> MemoryNetwork::received(const std::string& address) const {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->devices.find(address);
  return found == state_->devices.end() ? std::vector<std::string>() : found->second.received;
}

std::vector<std::string> MemoryNetwork::probes() const {
  std::lock_guard lock(state_->mutex);
  return state_->probes;
}

sim::AmpChain& MemoryNetwork::chain(const std::string& address) {
  std::lock_guard lock(state_->mutex);
  return state_->devices.at(address).chain;
}

void MemoryNetwork::sendToClients(const std::string& address, const std::string& bytes) {
  std::lock_guard lock(state_->mutex);
  state_->forOpenLinks(address, [&](Connection& link) { link.inbound += bytes; });
}

void MemoryNetwork::dropLinks(const std::string& address) {
  std::lock_guard lock(state_->mutex);
  state_->forOpenLinks(address, [](Connection& link) { link.dropped = true; });
}

void MemoryNetwork::settle(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mutex);
  if (state_->changed.wait_for(lock, limit, [&] { return !state_->busyDevice(); })) return;
  throw std::logic_error("settle(): bytes from " + *state_->busyDevice() +
                         " are waiting for a reader that never takes them");
}

int MemoryNetwork::openProbeSockets() const {
  std::lock_guard lock(state_->mutex);
  return state_->openProbes;
}

int MemoryNetwork::openLinks() const {
  std::lock_guard lock(state_->mutex);
  return state_->openLinks;
}

}  // namespace zr

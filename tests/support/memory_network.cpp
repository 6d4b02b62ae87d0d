/*
 * Plays the network between client code and simulated devices, with one mutex and one condition
 * variable guarding the state that sockets and streams share. A connect or probe first gets its
 * outcome from the device's behaviour; a connect that succeeds opens a link and wraps it in a
 * stream. Bytes written to the stream go through the link's framer to the device's chain, and
 * answers land in the link's inbound bytes, where a reader picks them up. The State methods take
 * no lock themselves, so callers hold the mutex. Streams and probes share ownership of the state
 * and can outlive the network object.
 */
#include "support/memory_network.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "support/memory_network_state.hpp"

namespace zr {
namespace {

using memory_network::Behaviour;
using memory_network::Connection;
using memory_network::Outcome;
using memory_network::requireAddress;

bool answers(Behaviour behaviour) {
  return behaviour == Behaviour::Amplifier || behaviour == Behaviour::FirstConnectLost;
}

}  // namespace

// inet_pton returns 1 only for a dotted quad, so host names and the empty string throw, and no
// name is ever looked up.
void memory_network::requireAddress(const std::string& host) {
  in_addr parsed{};
  if (inet_pton(AF_INET, host.c_str(), &parsed) != 1)
    throw NetworkError("not an IPv4 address: \"" + host + "\"");
}

// An unknown host is Pending and leaves no count. For a known one, probes and connects share a
// single counter, whatever the port. With FirstConnectLost, a probe to 8080 moves connectsTried
// from 0 to 1 and stays Pending; a connect to 8080 after it is Connected, and one to port 81 is
// Refused.
Outcome MemoryNetwork::State::outcome(const std::string& host, int port, bool probe) {
  const auto found = devices.find(host);
  if (found == devices.end()) return Outcome::Pending;
  Device& device = found->second;
  const bool first = device.connectsTried++ == 0;
  switch (device.behaviour) {
    case Behaviour::NoAnswer:
      return Outcome::Pending;
    case Behaviour::FullBacklog:
      if (port != kDevicePort) return Outcome::Refused;
      return probe ? Outcome::Connected : Outcome::Pending;
    case Behaviour::Refusing:
      return Outcome::Refused;
    case Behaviour::FirstConnectLost:
      if (first) return Outcome::Pending;
      [[fallthrough]];
    case Behaviour::Amplifier:
    case Behaviour::Silent:
      return port == kDevicePort ? Outcome::Connected : Outcome::Refused;
  }
  return Outcome::Pending;
}

// The host must have a device, or at() throws. Both lists hold weak pointers, so the stream alone
// keeps a connection alive. Expired entries are pruned here from the network-wide list; the
// device's own list keeps them, and forOpenLinks skips them.
std::shared_ptr<Connection> MemoryNetwork::State::openLink(const std::string& host) {
  auto link = std::make_shared<Connection>();
  link->address = host;
  devices.at(host).links.push_back(link);
  std::erase_if(links, [](const auto& weak) { return weak.expired(); });
  links.push_back(link);
  ++openLinks;
  return link;
}

void MemoryNetwork::State::deliver(Connection& link, std::string_view bytes) {
  Device& device = devices.at(link.address);
  device.wire.append(bytes);
  // The framer belongs to the link, so partial lines from different links never mix.
  link.framer.feed(bytes);
  while (auto line = link.framer.next()) {
    if (line->empty()) continue;
    device.received.emplace_back(*line);
    // A device that does not answer still records the line, but its chain is not applied and so
    // stays unchanged.
    if (!answers(device.behaviour)) continue;
    if (auto answer = device.chain.apply(*line)) link.inbound += *answer + device.lineEnd;
  }
  changed.notify_all();
}

std::optional<std::string> MemoryNetwork::State::busyDevice() const {
  for (const auto& weak : links)
    if (const auto link = weak.lock(); link && !link->quiet()) return link->address;
  return std::nullopt;
}

namespace {

// The outcome is settled once, in beginConnect; completed and finish only read it. The closed_
// flag makes an explicit close followed by the destructor lower openProbes just once.
class MemoryProbe : public ProbeSocket {
 public:
  explicit MemoryProbe(std::shared_ptr<MemoryNetwork::State> state) : state_(std::move(state)) {}
  ~MemoryProbe() override { close(); }

  void beginConnect(const std::string& host, int port) override {
    std::lock_guard lock(state_->mutex);
    if (closed_) throw NetworkError("probe socket is closed");
    if (begun_) throw NetworkError("probe connect already started");
    // Checked before anything is recorded, so a bad address leaves no entry in probes and the
    // socket can still begin another connect.
    requireAddress(host);
    state_->probes.push_back(host + ":" + std::to_string(port));
    outcome_ = state_->outcome(host, port, true);
    begun_ = true;
  }

  bool completed() override {
    std::lock_guard lock(state_->mutex);
    // A closed probe counts as completed so that a poller stops waiting; finish then reports the
    // closure.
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
    // Without a deadline, read never returns nullopt, so the dereference is sound.
    return *read(buffer, size, std::nullopt);
  }

  std::optional<std::size_t> readSomeWithin(char* buffer, std::size_t size,
                                            std::chrono::milliseconds timeout) override {
    // The deadline is fixed once, in real time, so wakeups meant for other links do not extend the
    // wait.
    return read(buffer, size, std::chrono::steady_clock::now() + timeout);
  }

  void writeAll(std::string_view bytes) override {
    std::lock_guard lock(state_->mutex);
    if (link_->closed) throw NetworkError("link is closed");
    if (link_->dropped) throw NetworkError("connection reset by peer");
    state_->deliver(*link_, bytes);
  }

  void close() override {
    std::lock_guard lock(state_->mutex);
    if (link_->closed) return;
    link_->closed = true;
    --state_->openLinks;
    // Wakes a reader blocked on this link in another thread, which then returns 0.
    state_->changed.notify_all();
  }

 private:
  // Bytes, 0 at the end, or nullopt if none came by `deadline`.
  std::optional<std::size_t> read(char* buffer, std::size_t size,
                                  std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(state_->mutex);
    // Coming back for more shows that the previous bytes were handled, which may be what settle is
    // waiting for.
    link_->handling = false;
    state_->changed.notify_all();
    while (true) {
      if (link_->closed) return 0;
      if (!link_->inbound.empty()) {
        // With 10 bytes inbound and a size of 4, successive reads return 4, 4 and 2.
        const std::size_t n = std::min(size, link_->inbound.size());
        std::memcpy(buffer, link_->inbound.data(), n);
        link_->inbound.erase(0, n);
        // Keeps the link busy after inbound runs empty; otherwise settle could return while the
        // reader still works on the last line.
        link_->handling = true;
        return n;
      }
      // Tested after inbound, so the remaining bytes are read before the end of stream.
      if (link_->dropped) return 0;
      // After a timeout the link is looked at again, so bytes or an end that arrived at the last
      // moment win over nullopt.
      if (!deadline)
        state_->changed.wait(lock);
      else if (state_->changed.wait_until(lock, *deadline) == std::cv_status::timeout &&
               link_->inbound.empty() && !link_->closed && !link_->dropped)
        return std::nullopt;
    }
  }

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
  auto& device = state_->devices[address];
  device.behaviour = behaviour;
  device.lineEnd = std::move(lineEnd);
}

void MemoryNetwork::setAnswerDelay(const std::string& address, std::chrono::milliseconds delay) {
  std::lock_guard lock(state_->mutex);
  // Creates the device if there is none, with NoAnswer behaviour; a later setDevice keeps the
  // delay.
  state_->devices[address].answerDelay = delay;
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
      // The sleep runs unlocked so other threads can use the network meanwhile. Without a clock
      // the timeout is reported at once.
      lock.unlock();
      if (state_->clock) state_->clock->sleep(timeout);
      throw NetworkError("connection to " + host + " timed out");
    case Outcome::Refused:
      throw NetworkError("connection to " + host + " refused");
    case Outcome::Connected:
      break;
  }
  auto link = state_->openLink(host);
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
  // The reference outlives the lock. It stays valid when other devices are added, because std::map
  // does not move its elements.
  return state_->devices.at(address).chain;
}

void MemoryNetwork::sendToClients(const std::string& address, const std::string& bytes) {
  std::lock_guard lock(state_->mutex);
  // These bytes bypass the chain and get no line end added, so the caller supplies complete lines.
  state_->forOpenLinks(address, [&](Connection& link) { link.inbound += bytes; });
}

void MemoryNetwork::dropLinks(const std::string& address) {
  std::lock_guard lock(state_->mutex);
  // Inbound is left alone, and the link still counts in openLinks until its stream closes.
  state_->forOpenLinks(address, [](Connection& link) { link.dropped = true; });
}

void MemoryNetwork::settle(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mutex);
  if (state_->changed.wait_for(lock, limit, [&] { return !state_->busyDevice(); })) return;
  // The lock is held again and the predicate was just false, so busyDevice has a value here.
  throw std::logic_error("settle(): bytes from " + *state_->busyDevice() +
                         " are waiting for a reader that never takes them");
}

int MemoryNetwork::openProbeSockets() const {
  std::lock_guard lock(state_->mutex);
  return state_->openProbes;
}

std::vector<std::string> MemoryNetwork::dials() const {
  std::lock_guard lock(state_->mutex);
  return state_->dials;
}

int MemoryNetwork::openDials() const {
  std::lock_guard lock(state_->mutex);
  return state_->openDials;
}

int MemoryNetwork::openLinks() const {
  std::lock_guard lock(state_->mutex);
  return state_->openLinks;
}

}  // namespace zr

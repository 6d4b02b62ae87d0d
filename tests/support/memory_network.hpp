#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/network.hpp"
#include "sim/amp_model.hpp"

namespace zr {

// A network of simulated devices for unit tests. Nothing leaves the process. A device listens
// on port 8080 of its address; writes reach it synchronously, so its answer is in the client's
// inbound bytes before writeAll returns. Thread-safe.
//
// A dialer's time is its own and moves only when nothing else can happen: then the earliest
// deadline passes at once. So a scan over it ends as fast as it can and alike on every run; a
// dial connects, or is refused, when it begins, like a probe.
class MemoryNetwork : public Network {
 public:
  static constexpr int kDevicePort = 8080;

  enum class Behaviour {
    // Connects never complete: a probe stays pending, connect() fails once its timeout is over.
    NoAnswer,
    // The accept queue has room for a probe only: a probe completes, connect() fails once its
    // timeout is over.
    FullBacklog,
    // Accepts and answers zone queries from its own chain.
    Amplifier,
    // Accepts and reads, never answers.
    Silent,
    // Refuses at once.
    Refusing,
    // The first connect it is offered goes unanswered, as if its SYN were lost; after that an
    // Amplifier.
    FirstConnectLost,
  };

  // A connect that cannot complete sleeps its timeout on `clock`, if one is given, then fails.
  explicit MemoryNetwork(Clock* clock = nullptr);
  ~MemoryNetwork() override;

  // Any address without a device behaves as NoAnswer. Changing the behaviour of an address
  // keeps its chain and its record of received bytes.
  void setDevice(const std::string& address, Behaviour behaviour, std::string lineEnd = "\r\n");

  std::shared_ptr<ProbeSocket> newProbeSocket() override;
  std::shared_ptr<ByteStream> connect(const std::string& host, int port, double timeout) override;
  std::unique_ptr<Dialer> newDialer() override;
  std::vector<HostAddress> ownAddresses() override;
  void setOwnAddresses(std::vector<HostAddress> addresses);

  // A dialed link to the device at `address` gets each answer `delay` after the line that asked
  // for it. Other links get their answers at once.
  void setAnswerDelay(const std::string& address, std::chrono::milliseconds delay);

  // Every byte the device at `address` has received, over all its links, in order.
  std::string wire(const std::string& address) const;
  // The non-empty lines among them.
  std::vector<std::string> received(const std::string& address) const;
  // Every probe target "host:port", in the order the probes began.
  std::vector<std::string> probes() const;
  // Every target "host:port" a dialer's connect was begun to, in order.
  std::vector<std::string> dials() const;

  // Not locked: use while no client writes to the device. Throws std::out_of_range for an
  // address without a device.
  sim::AmpChain& chain(const std::string& address);

  // Appends bytes to the inbound of every open link to `address`.
  void sendToClients(const std::string& address, const std::string& bytes);
  // The device ends every open link: readers get the rest of their bytes, then end of stream;
  // writes fail.
  void dropLinks(const std::string& address);

  // Returns once every link is quiet: it is closed, or its reader has taken every inbound byte
  // and is back in readSome, so the last line was handled. A link the device dropped is quiet
  // once closed, as the reader closes it after handling the end. Every link with inbound bytes
  // is expected to have a reader, as the app's links do from the moment they open; bytes that no
  // reader takes within `limit` of real time are the test's fault, and settle() throws
  // std::logic_error naming the device.
  void settle(std::chrono::milliseconds limit = std::chrono::seconds(10));

  // Created and not yet closed or destroyed.
  int openProbeSockets() const;
  int openLinks() const;
  // Dialed connections, connected or still connecting.
  int openDials() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace zr

// The fault matrix's hostile devices against the bridge, in-process on real sockets and the real
// clock, each on an address of its own. For every device: no crash; the bridge stops promptly;
// memory stays bounded whatever the device sends; no thread or descriptor is left; and nothing is
// reported that did not happen: a command logged as sent reached the device's wire, a state is
// published only from a status line the device sent, and "online" only while it answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridge/bridge.hpp"
#include "platform/asio_network.hpp"
#include "recording_mqtt.hpp"
#include "support/heap_in_use.hpp"
#include "support/hostile_behaviours.hpp"
#include "support/nothing_left.hpp"

namespace zr::bridge {
namespace {

using namespace std::chrono_literals;
using testing::HostileDevice;

constexpr std::size_t kHeapGrowth = 32 << 20;
// The longest stop: a connect under way (its deadline) and an answer awaited, with room for a
// loaded machine.
constexpr auto kLongestStop = 3s;

// What the bridge should make of each device.
enum class Answers {
  No,       // never a status line after a query: no state, never online
  Yes,      // status lines: states published, online
  Unknown,  // depends on when a line meets a query
};

struct Row {
  const char* name;
  Answers answers;
  // The device ends each link itself right after its one line: a command written as it closes
  // is lost with the link, at most one a link.
  bool endsLinks = false;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const std::vector<Row> kRows = {
    {"CloseAtAccept", Answers::No},
    {"CloseMidLine", Answers::Unknown, true},
    {"Garbage", Answers::No},
    {"BinaryAndNul", Answers::No},
    {"EndlessLine", Answers::No},
    {"OneByteASecond", Answers::No},
    {"StatusLineOf10000Characters", Answers::Unknown},
    {"Flood", Answers::Yes},
    {"Silent", Answers::No},
    {"Refused", Answers::No},
    {"AcceptQueueFull", Answers::No},
    {"Flapping", Answers::Unknown},
    {"Amplifier", Answers::Yes},
};

class BridgeFaults : public ::testing::TestWithParam<Row> {
 protected:
  std::string address() const {
    for (std::size_t i = 0; i < kRows.size(); ++i)
      if (std::string(kRows[i].name) == GetParam().name) return "127.0.83." + std::to_string(1 + i);
    return "127.0.83.250";
  }
  BridgeSettings settings() const {
    return {.layout = ChainLayout({6, 4}),
            .topics = Topics("zone-remote", "homeassistant", "zr"),
            .periods = {400ms, 200ms, 2000ms},
            .amplifier = address(),
            .silentAfter = 1000ms,
            .connectTimeout = 1.0,
            .version = "test"};
  }
};

TEST_P(BridgeFaults, NoCrashBoundedNothingLeftNothingReportedThatDidNotHappen) {
  const Row& row = GetParam();
  const testing::HostileKind& kind = testing::hostileKind(row.name);
  const testing::Held held = testing::heldBefore();
  const std::size_t heapBefore = testing::heapInUse();

  auto device = std::make_unique<HostileDevice>(address(), kind.listening, kind.behaviour);
  auto network = std::make_unique<AsioNetwork>();
  testing::RecordingMqtt mqtt;
  std::mutex logMutex;
  std::vector<std::string> log;
  auto bridge = std::make_unique<Bridge>(settings(), *network, mqtt, [&](const std::string& line) {
    std::lock_guard lock(logMutex);
    log.push_back(line);
  });
  std::thread worker([&] { bridge->run(); });
  bridge->brokerConnected();
  const auto end =
      std::chrono::steady_clock::now() + std::max<std::chrono::duration<double>>(kind.run, 2s);
  // Commands all along, as a hub would send them.
  for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
    bridge->received("zone-remote/1/" + std::to_string(1 + i % 6) + "/volume/set",
                     std::to_string(10 + i % 20), false);
    std::this_thread::sleep_for(100ms);
  }
  const std::size_t heapDuring = testing::heapInUse();
  const auto stopping = std::chrono::steady_clock::now();
  bridge->stop();
  worker.join();
  const auto stopTook = std::chrono::steady_clock::now() - stopping;

  const std::string received = device->received();
  std::size_t sent = 0;
  std::size_t links = 0;
  std::vector<std::string> lost;
  for (const auto& line : log) {
    if (line.starts_with("linked to the chain")) ++links;
    if (!line.starts_with("sent ")) continue;
    ++sent;
    const std::string command = line.substr(5, line.find(' ', 5) - 5);
    if (received.find(command + "\n\r\n") == std::string::npos) lost.push_back(line);
  }
  if (row.endsLinks)
    EXPECT_LE(lost.size(), links) << ::testing::PrintToString(lost);
  else
    EXPECT_THAT(lost, ::testing::IsEmpty());
  bool online = false;
  std::size_t states = 0;
  for (const auto& message : mqtt.messages()) {
    if (message.topic == "zone-remote/availability" && message.payload == "online") online = true;
    if (message.topic.starts_with("zone-remote/") && message.topic != "zone-remote/availability" &&
        !message.payload.empty())
      ++states;
  }
  if (row.answers == Answers::No) {
    EXPECT_FALSE(online);
    EXPECT_EQ(states, 0u);
    EXPECT_EQ(sent, 0u) << "a command went to a device that never answered a query";
  } else if (row.answers == Answers::Yes) {
    EXPECT_TRUE(online);
    EXPECT_GT(states, 0u);
    EXPECT_GT(sent, 0u);
  }
  EXPECT_EQ(mqtt.last("zone-remote/availability"), "offline");
  if (std::string(row.name) == "Amplifier") {
    // Queries in the app's bytes, and every zone's state from its answers.
    EXPECT_NE(received.find("?11\n\r\n"), std::string::npos);
    EXPECT_NE(received.find("?24\n\r\n"), std::string::npos);
    EXPECT_EQ(mqtt.last("zone-remote/2/4/source"), "Source1");
  }
  EXPECT_LT(stopTook, kLongestStop);
  EXPECT_LT(heapDuring, heapBefore + kHeapGrowth)
      << "the device sent " << device->sent() << " bytes";

  bridge.reset();
  network.reset();
  device.reset();
  EXPECT_TRUE(testing::nothingLeftSince(held));
  std::printf("%s: %zu commands sent, %zu states, heap +%zu KB\n", row.name, sent, states,
              (heapDuring > heapBefore ? heapDuring - heapBefore : 0) / 1024);
}

INSTANTIATE_TEST_SUITE_P(Faults, BridgeFaults, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr::bridge

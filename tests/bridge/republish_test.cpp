// The republish after a broker's connect, against a client that refuses messages for a moment.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "bridge/bridge.hpp"
#include "platform/asio_network.hpp"
#include "recording_mqtt.hpp"
#include "support/eventually.hpp"

namespace zr::bridge {
namespace {

using namespace std::chrono_literals;

// The connect is told on the library's thread before the client counts as connected: a republish
// that runs in between is refused, and goes out on a later pass rather than never.
TEST(BridgeRepublish, ARepublishTheClientRefusedGoesOutOnceItTakesMessages) {
  const BridgeSettings settings{.layout = ChainLayout({6}),
                                .topics = Topics("zone-remote", "homeassistant", "zr"),
                                .periods = {400ms, 200ms, 2000ms},
                                .amplifier = "127.0.84.1",
                                .connectTimeout = 0.2,
                                .version = "test"};
  AsioNetwork network;
  testing::RecordingMqtt mqtt;
  Bridge bridge(settings, network, mqtt, [](const std::string&) {});
  mqtt.refuse(true);
  std::thread worker([&] { bridge.run(); });
  bridge.brokerConnected();
  ASSERT_TRUE(testing::eventually([&] { return mqtt.refused() > 0; }, 10s));
  mqtt.refuse(false);
  // No chain answers here, so the bridge says it is offline, after the discovery.
  EXPECT_TRUE(
      testing::eventually([&] { return mqtt.last("zone-remote/availability") == "offline"; }, 10s));
  bridge.stop();
  worker.join();
  ASSERT_FALSE(mqtt.messages().empty());
  EXPECT_TRUE(mqtt.messages().front().topic.starts_with("homeassistant/"))
      << "discovery first: " << mqtt.messages().front().topic;
}

}  // namespace
}  // namespace zr::bridge

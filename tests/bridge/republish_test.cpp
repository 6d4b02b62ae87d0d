// The republish after a broker's connect, against a client that refuses messages for a moment.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/bridge.hpp"
#include "platform/asio_network.hpp"
#include "recording_mqtt.hpp"
#include "support/eventually.hpp"

namespace zr::bridge {
namespace {

using namespace std::chrono_literals;

// One six-zone unit on `amplifier`, polled fast enough for a test to see a few passes.
BridgeSettings settingsFor(const std::string& amplifier) {
  return {.layout = ChainLayout({6}),
          .topics = Topics("zone-remote", "homeassistant", "zr"),
          .periods = {400ms, 200ms, 2000ms},
          .amplifier = amplifier,
          .connectTimeout = 0.2,
          .version = "test"};
}

// The connect is told on the library's thread before the client counts as connected: a republish
// that runs in between is refused, and goes out on a later pass rather than never.
TEST(BridgeRepublish, ARepublishTheClientRefusedGoesOutOnceItTakesMessages) {
  const BridgeSettings settings = settingsFor("127.0.84.1");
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

// A client whose connect lands while the bridge hands it its first message: the connect is told
// on another thread, as the library's is, and messages are taken once it has been told.
class ConnectingMidPublish final : public MqttPort {
 public:
  explicit ConnectingMidPublish(std::function<void()> connect) : connect_(std::move(connect)) {}
  ~ConnectingMidPublish() override {
    if (connecting_.joinable()) connecting_.join();
  }
  bool publish(const std::string& topic, const std::string&, bool) override {
    if (!connecting_.joinable()) {
      connecting_ = std::thread([this] {
        connect_();
        connected_ = true;
      });
      // Room for the connect to be told before this message is taken or refused.
      std::this_thread::sleep_for(200ms);
    }
    if (!connected_) return false;
    std::lock_guard lock(mutex_);
    topics_.push_back(topic);
    return true;
  }
  std::vector<std::string> topics() const {
    std::lock_guard lock(mutex_);
    return topics_;
  }

 private:
  std::function<void()> connect_;
  std::thread connecting_;
  std::atomic<bool> connected_ = false;
  mutable std::mutex mutex_;
  std::vector<std::string> topics_;
};

TEST(BridgeRepublish, AConnectToldWhileAStateIsHandedOverStillGetsTheDiscoveryFirst) {
  const BridgeSettings settings = settingsFor("127.0.84.2");
  AsioNetwork network;
  Bridge* told = nullptr;
  ConnectingMidPublish mqtt([&] { told->brokerConnected(); });
  Bridge bridge(settings, network, mqtt, [](const std::string&) {});
  told = &bridge;
  // No chain answers here: the first message is the availability, "offline".
  std::thread worker([&] { bridge.run(); });
  EXPECT_TRUE(testing::eventually([&] { return mqtt.topics().size() > 42; }, 10s));
  bridge.stop();
  worker.join();
  const auto topics = mqtt.topics();
  ASSERT_FALSE(topics.empty());
  EXPECT_TRUE(topics.front().starts_with("homeassistant/"))
      << "discovery first: " << topics.front();
}

}  // namespace
}  // namespace zr::bridge

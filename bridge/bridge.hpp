#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/amp_session.hpp"
#include "bridge/chain_layout.hpp"
#include "bridge/mqtt_port.hpp"
#include "bridge/poll_schedule.hpp"
#include "bridge/topics.hpp"
#include "bridge/zone_report.hpp"
#include "link/reconnect_backoff.hpp"
#include "platform/network.hpp"

namespace zr::bridge {

struct BridgeSettings {
  ChainLayout layout;
  Topics topics;
  PollPeriods periods;
  std::string amplifier;
  int port = 8080;
  // A zone query's answer is awaited this long.
  std::chrono::milliseconds answerWait{300};
  // A link on which no query has been answered for this long counts as down and is closed.
  std::chrono::milliseconds silentAfter{5000};
  double connectTimeout = 2.0;
  std::string version;
};

using LogSink = std::function<void(const std::string&)>;

// The service: one link to the chain, kept up with back-off; zones asked one at a time as the
// schedule says; changes published to retained state topics; commands from the hub checked and
// written as the app writes them; availability "online" only while the chain answers.
class Bridge {
 public:
  // Commands waiting to be written beyond this many are refused: the hub is far ahead.
  static constexpr std::size_t kMaxPending = 64;

  Bridge(BridgeSettings settings, Network& network, MqttPort& mqtt, LogSink log);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Runs on the calling thread until stop(); then closes the link and publishes "offline".
  void run();
  // From any thread.
  void stop();

  // From the MQTT client's thread. The topics to subscribe to at each connect.
  std::vector<std::string> subscriptions() const;
  // The broker (re)connected: discovery, availability and every known state go out again.
  void brokerConnected();
  void received(std::string_view topic, std::string_view payload, bool retained);

 private:
  struct Pending {
    ZoneId zone;
    std::string line;
    std::string topic;
  };
  using Clock = std::chrono::steady_clock;

  // Waits until `until`, or less when woken (a command, the broker, stop).
  void waitUntil(Clock::time_point until);
  bool connect(Clock::time_point now);
  void publishAll();
  void sendPending(PollSchedule& schedule);
  void poll(PollSchedule& schedule, ZoneId zone);
  void setAvailable(bool available);
  void dropPending(const std::string& why);
  void publish(const std::string& topic, const std::string& payload, bool retain = true);

  BridgeSettings settings_;
  AmpSession session_;
  MqttPort& mqtt_;
  LogSink log_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool woken_ = false;
  bool republish_ = false;
  std::deque<Pending> pending_;

  // The worker's own.
  PublishedStates published_;
  std::optional<bool> available_;
  Clock::time_point lastAnswer_;
  Clock::time_point nextTry_;
  ReconnectBackoff backoff_;
};

}  // namespace zr::bridge

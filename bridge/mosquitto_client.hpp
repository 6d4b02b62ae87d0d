#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bridge/mqtt_port.hpp"

struct mosquitto;
struct mosquitto_message;

namespace zr::bridge {

struct BrokerSettings {
  std::string host = "127.0.0.1";
  int port = 1883;
  std::string clientId;
  std::string username;
  // Held only here and in the client library; never logged.
  std::optional<std::string> password;
  int keepalive = 30;
  bool tls = false;
  // With TLS and neither given, the system's certificates.
  std::string caFile;
  std::string caPath;
  std::string certFile;
  std::string keyFile;
  // Retained "offline" here if the bridge goes away without saying so.
  std::string willTopic;
};

// The broker through libmosquitto, on a thread of the client's own, which also reconnects (1 s,
// doubling up to 30 s) after the broker went away. Every publish and subscription is QoS 1; each
// connection is a clean session on both ends, so nothing published on one is sent on the next.
class MosquittoClient final : public MqttPort {
 public:
  struct Handlers {
    // The topics to subscribe to, asked at every connect.
    std::function<std::vector<std::string>()> subscriptions;
    // On the library's thread, after each successful connect.
    std::function<void()> connected;
    std::function<void(std::string_view topic, std::string_view payload, bool retained)> message;
    std::function<void(const std::string&)> log;
  };

  // Throws std::runtime_error for settings the library refuses.
  MosquittoClient(BrokerSettings settings, Handlers handlers);
  ~MosquittoClient() override;
  MosquittoClient(const MosquittoClient&) = delete;
  MosquittoClient& operator=(const MosquittoClient&) = delete;

  // Starts the client's thread, which connects. Throws NetworkError for a broker the loopback
  // guard refuses.
  void start();
  bool publish(const std::string& topic, const std::string& payload, bool retain) override;
  // Publishes and waits, at most `wait`, until the broker has taken it; for the last word before
  // a clean disconnect, which sends no will.
  bool publishAndWait(const std::string& topic, const std::string& payload, bool retain,
                      std::chrono::milliseconds wait);
  // Disconnects and ends the client's thread.
  void stop();

 private:
  // Settings and callbacks onto a client just made or made anew.
  void configure();
  // Connects, runs the library's loop while connected, and after a loss begins a new session.
  void run();
  static void onConnect(mosquitto* client, void* self, int code);
  static void onDisconnect(mosquitto* client, void* self, int code);
  static void onPublish(mosquitto* client, void* self, int id);
  static void onMessage(mosquitto* client, void* self, const mosquitto_message* message);
  static void onLibraryLog(mosquitto* client, void* self, int level, const char* text);

  BrokerSettings settings_;
  Handlers handlers_;
  mosquitto* client_ = nullptr;
  std::thread thread_;
  // Between a connect and a loss: what is published meanwhile waits for the republish.
  std::atomic<bool> connected_ = false;
  // The client's thread's own: the broker took the last connect.
  bool accepted_ = false;
  // Held by every call into client_ from another thread, which makes it only while connected_;
  // the client's thread clears connected_ under it before it makes client_ anew.
  std::mutex mutex_;
  // Apart from mutex_: the library calls onPublish holding its callback lock.
  std::mutex acknowledgedMutex_;
  std::condition_variable published_;
  std::set<int> unacknowledged_;
  std::condition_variable wake_;
  std::atomic<bool> stopping_ = false;
};

}  // namespace zr::bridge

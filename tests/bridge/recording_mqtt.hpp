#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/mqtt_port.hpp"

namespace zr::testing {

// A broker that keeps every message published to it, in order.
class RecordingMqtt final : public bridge::MqttPort {
 public:
  struct Message {
    std::string topic;
    std::string payload;
    bool retain;
  };
  bool publish(const std::string& topic, const std::string& payload, bool retain) override {
    std::lock_guard lock(mutex_);
    if (refusing_) {
      ++refused_;
      return false;
    }
    messages_.push_back({topic, payload, retain});
    return true;
  }
  // As a client does between a connect being told and the connection taking messages.
  void refuse(bool refusing) {
    std::lock_guard lock(mutex_);
    refusing_ = refusing;
  }
  int refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
  }
  std::vector<Message> messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  // The last payload published on `topic`.
  std::optional<std::string> last(const std::string& topic) const {
    std::lock_guard lock(mutex_);
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
      if (it->topic == topic) return it->payload;
    return std::nullopt;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
  bool refusing_ = false;
  int refused_ = 0;
};

}  // namespace zr::testing

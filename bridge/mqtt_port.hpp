#pragma once

#include <string>

namespace zr::bridge {

// Where the bridge publishes: the broker, or a recorder in tests.
class MqttPort {
 public:
  virtual ~MqttPort() = default;
  // Hands a message to the client without waiting for the broker; QoS 1. False when it cannot
  // take it now (no broker): what matters is published again once the broker is back. The bridge
  // calls it holding its own lock, so it must not wait for anything the bridge is told.
  virtual bool publish(const std::string& topic, const std::string& payload, bool retain) = 0;
};

}  // namespace zr::bridge

#pragma once

#include <string>
#include <vector>

#include "bridge/bridge.hpp"
#include "bridge/mosquitto_client.hpp"

namespace CLI {
class App;
}

namespace zr::bridge {

// Everything the user sets, on the command line or in the file given with --config (the same
// names without the dashes, "name = value" lines).
struct Options {
  std::string amplifier;
  int amplifierPort = 8080;
  std::vector<int> zones{6};
  std::vector<std::string> unitNames;
  std::vector<std::string> zoneNames;
  std::vector<std::string> sourceNames;
  std::vector<std::string> volumeLimits;
  double pollPeriod = 5;
  double fastPollPeriod = 1;
  double fastPollFor = 30;

  std::string broker = "127.0.0.1";
  int brokerPort = 1883;
  std::string clientId;
  std::string username;
  std::string passwordFile;
  bool tls = false;
  std::string caFile;
  std::string caPath;
  std::string certFile;
  std::string keyFile;

  std::string topicRoot = "zone-remote";
  std::string discoveryPrefix = "homeassistant";
  std::string nodeId = "zone_remote";
};

void addOptions(CLI::App& app, Options& options);

// Throws std::invalid_argument, naming the option, for a value that makes no sense.
BridgeSettings bridgeSettings(const Options& options, std::string version);
// Reads the password file (or the service manager's credential) here. Throws
// std::runtime_error for one that cannot be read.
BrokerSettings brokerSettings(const Options& options, const Topics& topics,
                              const std::function<void(const std::string&)>& warn);

}  // namespace zr::bridge

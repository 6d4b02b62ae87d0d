/*
 * Turns command-line and config-file options into the settings of the bridge and of its MQTT
 * client. addOptions binds each option to a field of Options; after the parse, bridgeSettings
 * builds the layout, topics and periods, and brokerSettings takes the topics for the will. CLI
 * checks cover ports and paths, while values such as zone numbers and periods are checked on
 * conversion. Refusals raised here are std::invalid_argument.
 */
#include "bridge/bridge_options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "bridge/password_file.hpp"

namespace zr::bridge {
namespace {

struct Numbered {
  int number;
  std::string value;
};

// "N=VALUE", N a whole number.
Numbered numbered(const std::string& text, const char* option) {
  const auto equals = text.find('=');
  int number = 0;
  const char* end = text.data() + (equals == std::string::npos ? 0 : equals);
  // "7=Kitchen" gives 7 and "Kitchen"; "7a=x" is refused because from_chars stops at the a, short
  // of end. The test for equals == 0 catches "=x", where the empty range leaves ptr equal to end.
  if (equals == std::string::npos || std::from_chars(text.data(), end, number).ptr != end ||
      equals == 0)
    throw std::invalid_argument(std::string(option) + " takes NUMBER=VALUE, not \"" + text + "\"");
  return {number, text.substr(equals + 1)};
}

std::chrono::milliseconds seconds(double value, const char* option) {
  // Written as !(value > 0) so that NaN is refused too; value <= 0 would let it through.
  if (!(value > 0) || value > 3600)
    throw std::invalid_argument(std::string(option) + " is more than 0 and at most 3600 seconds");
  // Rounded to whole milliseconds: 0.25 becomes 250.
  return std::chrono::milliseconds(std::llround(value * 1000));
}

// Rethrows what a layout refuses with the option's name in front.
template <class F>
void as(const char* option, F&& apply) {
  try {
    apply();
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string(option) + ": " + e.what());
  }
}

}  // namespace

// The options are bound by reference, so options must stay alive until app has parsed. Its
// defaults must be in place before this call, as capture_default_str takes them for the help text.
void addOptions(CLI::App& app, Options& options) {
  app.set_config("--config", "", "Read options from this file (NAME = VALUE lines)");
  auto* chain = "The chain";
  app.add_option("--amplifier", options.amplifier, "Address of the master unit")
      ->required()
      ->group(chain);
  app.add_option("--amplifier-port", options.amplifierPort, "Its TCP port")
      ->check(CLI::Range(1, 65535))
      ->capture_default_str()
      ->group(chain);
  app.add_option("--zones", options.zones,
                 "Zones of each unit, 6 or 4, one number per unit of the chain")
      ->delimiter(',')
      ->capture_default_str()
      ->group(chain);
  app.add_option("--unit-name", options.unitNames, "A unit's name: UNIT=NAME (MASTER...)")
      ->group(chain);
  app.add_option("--zone-name", options.zoneNames,
                 "A zone's name: ZONE=NAME, ZONE 1 to 18 (unit 2's first zone is 7)")
      ->group(chain);
  // Six or none: bridgeSettings copies kSources entries from this list without checking its length
  // again.
  app.add_option("--source-names", options.sourceNames, "The six sources' names")
      ->expected(6)
      ->group(chain);
  app.add_option("--volume-limit", options.volumeLimits,
                 "A zone's highest volume: ZONE=LEVEL, LEVEL 1 to 99 (0: none)")
      ->group(chain);
  app.add_option("--poll-period", options.pollPeriod, "Every zone is asked within this, seconds")
      ->capture_default_str()
      ->group(chain);
  app.add_option("--fast-poll-period", options.fastPollPeriod,
                 "A zone that changed lately is asked this often, seconds")
      ->capture_default_str()
      ->group(chain);
  app.add_option("--fast-poll-for", options.fastPollFor,
                 "How long a change counts as lately, seconds")
      ->capture_default_str()
      ->group(chain);

  auto* broker = "The broker";
  app.add_option("--broker", options.broker, "MQTT broker's address")
      ->capture_default_str()
      ->group(broker);
  app.add_option("--broker-port", options.brokerPort, "Its port (1883; 8883 is usual for TLS)")
      ->check(CLI::Range(1, 65535))
      ->capture_default_str()
      ->group(broker);
  app.add_option("--client-id", options.clientId, "MQTT client id (zone-remote-bridge-NODE)")
      ->group(broker);
  app.add_option("--username", options.username, "MQTT user name")->group(broker);
  app.add_option("--password-file", options.passwordFile,
                 "File whose first line is the MQTT password")
      ->check(CLI::ExistingFile)
      ->group(broker);
  app.add_flag("--tls", options.tls, "Reach the broker over TLS, checking its certificate")
      ->group(broker);
  app.add_option("--ca-file", options.caFile, "Certificate authority for TLS (PEM)")
      ->check(CLI::ExistingFile)
      ->group(broker);
  app.add_option("--ca-path", options.caPath, "Folder of authorities for TLS")
      ->check(CLI::ExistingDirectory)
      ->group(broker);
  app.add_option("--cert-file", options.certFile, "Client certificate for TLS (PEM)")
      ->check(CLI::ExistingFile)
      ->group(broker);
  app.add_option("--key-file", options.keyFile, "Its private key (PEM)")
      ->check(CLI::ExistingFile)
      ->group(broker);

  auto* topics = "Topics";
  app.add_option("--topic-root", options.topicRoot, "Root of the state and command topics")
      ->capture_default_str()
      ->group(topics);
  app.add_option("--discovery-prefix", options.discoveryPrefix, "The hub's discovery prefix")
      ->capture_default_str()
      ->group(topics);
  app.add_option("--node-id", options.nodeId,
                 "Names this bridge in unique ids: letters, digits, _ and -")
      ->capture_default_str()
      ->group(topics);
}

BridgeSettings bridgeSettings(const Options& options, std::string version) {
  // Optional, so that it can be built inside as(). A refused --zones throws there, so the later
  // steps can rely on layout holding a value; they must stay after it.
  std::optional<ChainLayout> layout;
  as("--zones", [&] { layout.emplace(options.zones); });
  as("--unit-name", [&] {
    for (const auto& text : options.unitNames) {
      auto [unit, name] = numbered(text, "--unit-name");
      layout->nameUnit(unit, std::move(name));
    }
  });
  as("--zone-name", [&] {
    for (const auto& text : options.zoneNames) {
      auto [number, name] = numbered(text, "--zone-name");
      layout->nameZone(number, std::move(name));
    }
  });
  as("--source-names", [&] {
    // Without this, copy_n would read kSources names from an empty list.
    if (options.sourceNames.empty()) return;
    std::array<std::string, kSources> names;
    std::copy_n(options.sourceNames.begin(), kSources, names.begin());
    layout->nameSources(std::move(names));
  });
  as("--volume-limit", [&] {
    for (const auto& text : options.volumeLimits) {
      const auto [number, value] = numbered(text, "--volume-limit");
      // from_chars leaves level untouched on overflow, so 99999999999 reaches limitVolume as -1
      // and not as 0, which stands for no limit.
      int level = -1;
      const char* end = value.data() + value.size();
      if (value.empty() || std::from_chars(value.data(), end, level).ptr != end)
        throw std::invalid_argument("a volume limit is a number 0 to 99, not \"" + value + "\"");
      layout->limitVolume(number, level);
    }
  });
  // Its refusals name the option already.
  Topics topics(options.topicRoot, options.discoveryPrefix, options.nodeId);
  PollPeriods periods{seconds(options.pollPeriod, "--poll-period"),
                      seconds(options.fastPollPeriod, "--fast-poll-period"),
                      seconds(options.fastPollFor, "--fast-poll-for")};
  // answerWait, silentAfter and connectTimeout are not set here and keep their defaults from
  // BridgeSettings: 300 ms, 5000 ms and 2 s.
  return {.layout = std::move(*layout),
          .topics = std::move(topics),
          .periods = periods,
          .amplifier = options.amplifier,
          .port = options.amplifierPort,
          .version = std::move(version)};
}

BrokerSettings brokerSettings(const Options& options, const Topics& topics,
                              const std::function<void(const std::string&)>& warn) {
  BrokerSettings broker;
  broker.host = options.broker;
  broker.port = options.brokerPort;
  // An MQTT broker drops the older connection when a second one arrives with the same client id,
  // so bridges that share a broker need different node ids or a --client-id each. Node id "attic"
  // gives "zone-remote-bridge-attic".
  broker.clientId =
      options.clientId.empty() ? "zone-remote-bridge-" + options.nodeId : options.clientId;
  broker.username = options.username;
  std::optional<std::filesystem::path> passwordFile;
  if (!options.passwordFile.empty())
    passwordFile = options.passwordFile;
  else
    passwordFile = credentialPasswordFile();
  if (passwordFile) {
    // Applies to a file from either source. MQTT 3.1.1 allows no password without a user name.
    if (broker.username.empty())
      throw std::invalid_argument("a password needs a user name (--username)");
    broker.password = readPassword(*passwordFile, warn);
  }
  broker.tls = options.tls;
  broker.caFile = options.caFile;
  broker.caPath = options.caPath;
  broker.certFile = options.certFile;
  broker.keyFile = options.keyFile;
  // Refused, not ignored: with --tls forgotten, the password could otherwise go over a plain
  // connection.
  if (!broker.tls && !(broker.caFile.empty() && broker.caPath.empty() && broker.certFile.empty() &&
                       broker.keyFile.empty()))
    throw std::invalid_argument("--ca-file, --ca-path, --cert-file and --key-file need --tls");
  // The will goes to the topic where Bridge publishes "online" and "offline", so the broker can
  // report there when the connection breaks off.
  broker.willTopic = topics.availability();
  return broker;
}

}  // namespace zr::bridge

// The bridge as it runs in a home: a real process between Debian's mosquitto broker and amp-sim,
// driven through mosquitto_pub and watched through mosquitto_sub, every one on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mqtt_processes.hpp"
#include "support/file_bytes.hpp"

namespace zr {
namespace {

using namespace std::chrono_literals;
using testing::AmpSimProcess;
using testing::Broker;
using testing::ChildProcess;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Subscriber;

class BridgeWithBroker : public ::testing::Test {
 protected:
  // Each test on an address of its own, so that none meets another's broker or amp-sim.
  BridgeWithBroker() : address("127.0.82." + std::to_string(1 + testIndex())) {}

  static int testIndex() {
    static const std::vector<std::string> tests = {
        "DiscoveryIsRetainedAndTheBridgeListensOnNothing",
        "SetCommandsBecomeTheAppsLines",
        "CommandsForNoZoneOrOutOfRangeSendNothing",
        "AChangeMadeElsewhereReachesTheStateTopic",
        "TheChainGoneIsOfflineAndBackOnline",
        "ARestartedBrokerGetsEverythingAgain",
        "AKilledBridgeLeavesItsWill",
        "ThePasswordComesFromAFileAndIsNeverShown",
        "AUnitCutToFourZonesLosesTheOtherTwosEntities",
        "OverTlsOnlyABrokerItsAuthoritySignedIsSpokenTo",
        "UnderTheLoopbackGuardNothingElseIsTried",
        "ANewBrokerGetsNothingTheLastOneLeftUnacknowledged",
    };
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (std::size_t i = 0; i < tests.size(); ++i)
      if (tests[i] == name) return static_cast<int>(i);
    return 99;
  }

  void startBridge(std::vector<std::string> extra = {}, const char* period = "1") {
    std::vector<std::string> args{"--amplifier", address, "--broker",      address,
                                  "--zones",     zones,   "--poll-period", period};
    args.insert(args.end(), extra.begin(), extra.end());
    bridge = std::make_unique<ChildProcess>(BRIDGE_PATH, args);
  }
  bool online(std::chrono::milliseconds bound = 15s) {
    return Subscriber(address, "zone-remote/availability")
        .waitFor("zone-remote/availability online", bound);
  }
  // Every retained message under `filter`, "TOPIC PAYLOAD", as a hub starting now would get them.
  std::vector<std::string> retained(const std::string& filter) {
    Subscriber all(address, filter, {"--retained-only", "-W", "2"});
    std::vector<std::string> got;
    while (const auto line = all.next(5s)) got.push_back(line->substr(2));
    return got;
  }
  // What the bridge wrote to standard error, once it has ended.
  std::string bridgeLog() {
    bridge->kill(SIGTERM);
    bridge->wait();
    return bridge->errors();
  }

  std::string zones = "6,4";
  testing::TempDir dir{"bridge-broker"};
  std::string address;
  std::unique_ptr<Broker> broker = std::make_unique<Broker>(dir, address);
  std::unique_ptr<AmpSimProcess> amp = std::make_unique<AmpSimProcess>(address);
  std::unique_ptr<ChildProcess> bridge;
};

// Runs openssl; true if it succeeded.
bool openssl(std::vector<std::string> args) {
  ChildProcess run("/usr/bin/openssl", std::move(args));
  const int status = run.wait();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// In `dir`: ca.pem, an authority that signed broker.pem (for `address`, with broker.key), and
// other.pem, an authority that signed nothing here.
bool makeCertificates(const std::filesystem::path& dir, const std::string& address) {
  const auto at = [&](const char* name) { return (dir / name).string(); };
  const std::vector<std::string> key{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                     "-nodes"};
  const auto authority = [&](const char* name, const char* pem) {
    std::vector<std::string> args{
        "req",     "-x509",  "-days", "2",    "-subj", std::string("/CN=") + name,
        "-keyout", at(name), "-out",  at(pem)};
    args.insert(args.begin() + 2, key.begin(), key.end());
    return openssl(args);
  };
  std::ofstream(at("broker.ext")) << "subjectAltName=IP:" << address << ",DNS:" << address << '\n';
  std::vector<std::string> request{
      "req", "-subj", "/CN=" + address, "-keyout", at("broker.key"), "-out", at("broker.csr")};
  request.insert(request.begin() + 1, key.begin(), key.end());
  return authority("ca.key", "ca.pem") && authority("other.key", "other.pem") && openssl(request) &&
         openssl({"x509", "-req", "-in", at("broker.csr"), "-CA", at("ca.pem"), "-CAkey",
                  at("ca.key"), "-CAcreateserial", "-days", "2", "-extfile", at("broker.ext"),
                  "-out", at("broker.pem")});
}

TEST_F(BridgeWithBroker, DiscoveryIsRetainedAndTheBridgeListensOnNothing) {
  startBridge({"--unit-name", "2=Garden", "--volume-limit", "8=30"});
  ASSERT_TRUE(online());
  // Six zones and four, seven entities each, every config retained: a late subscriber gets them.
  Subscriber configs(address, "homeassistant/#", {"-C", "70"});
  std::vector<std::string> topics;
  for (int i = 0; i < 70; ++i) {
    const auto line = configs.next();
    ASSERT_TRUE(line) << "config " << i;
    ASSERT_TRUE(line->starts_with("1 homeassistant/")) << *line;
    const auto space = line->find(' ', 2);
    topics.push_back(line->substr(2, space - 2));
    const auto config = nlohmann::json::parse(line->substr(space + 1));
    if (topics.back() == "homeassistant/number/zone_remote/u2_z2_volume/config") {
      EXPECT_EQ(config.at("max"), 30);
      EXPECT_EQ(config.at("device").at("name"), "Garden");
      EXPECT_EQ(config.at("unique_id"), "zone_remote_u2_z2_volume");
    }
  }
  EXPECT_THAT(topics, ::testing::Contains("homeassistant/select/zone_remote/u1_z6_source/config"));
  EXPECT_THAT(topics,
              Not(::testing::Contains("homeassistant/switch/zone_remote/u2_z5_power/config")));

  // No socket of the bridge is a listening one: every TCP socket listening here has an inode
  // the bridge does not hold.
  std::vector<std::string> held;
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(bridge->pid()) + "/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(fd.path(), error).string();
    if (target.starts_with("socket:[")) held.push_back(target.substr(8, target.size() - 9));
  }
  EXPECT_FALSE(held.empty());
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6", "/proc/net/udp", "/proc/net/udp6"}) {
    std::ifstream lines(table);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode;
      // 0A is LISTEN; a UDP socket of the bridge would be one it could be reached on.
      const bool listening = std::string(table).find("udp") != std::string::npos || state == "0A";
      if (listening) {
        EXPECT_THAT(held, Not(::testing::Contains(inode))) << table << ": " << line;
      }
    }
  }
}

TEST_F(BridgeWithBroker, SetCommandsBecomeTheAppsLines) {
  startBridge({"--source-names", "Radio", "TV", "Phono", "CD", "Aux", "Stream"});
  ASSERT_TRUE(online());
  struct Sent {
    const char* topic;
    const char* payload;
    const char* line;
  };
  const std::vector<Sent> sent = {
      {"zone-remote/1/3/power/set", "ON", "<13PR01"},
      {"zone-remote/1/3/mute/set", "ON", "<13MU01"},
      {"zone-remote/1/3/volume/set", "25", "<13VO25"},
      {"zone-remote/1/3/volume/set", "3", "<13VO00"},
      {"zone-remote/2/4/balance/set", "5", "<24BL05"},
      {"zone-remote/2/4/treble/set", "12", "<24TR12"},
      {"zone-remote/2/4/bass/set", "0", "<24BS00"},
      {"zone-remote/1/6/source/set", "Aux", "<16CH05"},
      {"zone-remote/1/3/power/set", "OFF", "<13PR00"},
  };
  std::vector<std::string> expected;
  for (const auto& one : sent) {
    ASSERT_TRUE(testing::publish(address, one.topic, one.payload));
    expected.push_back(one.line);
  }
  std::vector<std::string> got;
  while (got.size() < expected.size()) {
    const auto more = amp->commands(1s);
    if (more.empty()) break;
    got.insert(got.end(), more.begin(), more.end());
  }
  EXPECT_THAT(got, ElementsAreArray(expected));
  // The state follows from the chain's answer, not from the command.
  Subscriber source(address, "zone-remote/1/6/source");
  EXPECT_TRUE(source.waitFor("zone-remote/1/6/source Aux"));
}

TEST_F(BridgeWithBroker, CommandsForNoZoneOrOutOfRangeSendNothing) {
  // A retained command is old news: it would run again at every reconnect.
  ASSERT_TRUE(testing::publish(address, "zone-remote/1/1/mute/set", "ON", true));
  startBridge({"--volume-limit", "2=20"});
  ASSERT_TRUE(online());
  for (const auto& [topic, payload] : std::vector<std::pair<std::string, std::string>>{
           {"zone-remote/2/5/power/set", "ON"},      // unit 2 has four zones
           {"zone-remote/3/1/power/set", "ON"},      // the chain has two units
           {"zone-remote/1/2/volume/set", "21"},     // above zone 2's limit
           {"zone-remote/1/1/volume/set", "100"},    // above any volume
           {"zone-remote/1/1/treble/set", "15"},     // above the treble's range
           {"zone-remote/1/1/volume/set", "-1"},     // below it
           {"zone-remote/1/1/volume/set", "ten"},    // no number
           {"zone-remote/1/1/power/set", "1"},       // neither ON nor OFF
           {"zone-remote/1/1/source/set", "Radio"},  // no source is called that
           {"zone-remote/1/1/loudness/set", "5"},    // no such property
       })
    ASSERT_TRUE(testing::publish(address, topic, payload));
  ASSERT_TRUE(testing::publish(address, "zone-remote/1/2/volume/set", "20"));
  EXPECT_THAT(amp->commands(3s), ElementsAre("<12VO20"));
  const std::string log = bridgeLog();
  EXPECT_THAT(log, HasSubstr("ignored zone-remote/2/5/power/set \"ON\": no zone 5 on unit 2"));
  EXPECT_THAT(
      log,
      HasSubstr("ignored zone-remote/1/2/volume/set \"21\": volume takes a whole number 0 to 20"));
  EXPECT_THAT(log, HasSubstr("ignored zone-remote/1/1/mute/set \"ON\": a retained command"));
}

TEST_F(BridgeWithBroker, AChangeMadeElsewhereReachesTheStateTopic) {
  startBridge({}, "2");
  Subscriber volume(address, "zone-remote/1/2/volume");
  ASSERT_TRUE(volume.waitFor("zone-remote/1/2/volume 10"));
  // Another remote on the same chain, as the app or a wall keypad would be.
  const int other = testing::connectTo(address);
  ASSERT_GE(other, 0);
  const std::string line = "<12VO30\n\r\n";
  ASSERT_EQ(::write(other, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  const auto start = std::chrono::steady_clock::now();
  // Within the poll period, with room for a loaded machine.
  EXPECT_TRUE(volume.waitFor("zone-remote/1/2/volume 30", 6s));
  std::printf("change made elsewhere on the state topic after %.2f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  ::close(other);
}

TEST_F(BridgeWithBroker, TheChainGoneIsOfflineAndBackOnline) {
  startBridge();
  Subscriber availability(address, "zone-remote/availability");
  ASSERT_TRUE(availability.waitFor("zone-remote/availability online"));
  amp->stop();
  EXPECT_TRUE(availability.waitFor("zone-remote/availability offline", 10s));
  // A command while the chain is away is not held for later.
  ASSERT_TRUE(testing::publish(address, "zone-remote/1/1/power/set", "ON"));
  amp->start();
  EXPECT_TRUE(availability.waitFor("zone-remote/availability online", 20s));
  EXPECT_THAT(amp->commands(1500ms), ::testing::IsEmpty());
  EXPECT_THAT(bridgeLog(), HasSubstr("not sent <11PR01 (zone-remote/1/1/power/set)"));
}

TEST_F(BridgeWithBroker, ARestartedBrokerGetsEverythingAgain) {
  startBridge();
  ASSERT_TRUE(online());
  broker->stop();
  // The broker kept nothing: whatever a subscriber sees now, the bridge published again.
  broker->start();
  EXPECT_TRUE(online(20s));
  Subscriber config(address, "homeassistant/switch/zone_remote/u1_z1_power/config", {"-C", "1"});
  const auto line = config.next();
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->starts_with("1 homeassistant/switch/zone_remote/u1_z1_power/config {"))
      << *line;
  Subscriber power(address, "zone-remote/1/1/power");
  EXPECT_TRUE(power.waitFor("zone-remote/1/1/power OFF"));
  // And commands are taken again.
  ASSERT_TRUE(testing::publish(address, "zone-remote/1/1/power/set", "ON"));
  EXPECT_THAT(amp->commands(2s), ElementsAre("<11PR01"));
}

TEST_F(BridgeWithBroker, ANewBrokerGetsNothingTheLastOneLeftUnacknowledged) {
  startBridge();
  ASSERT_TRUE(online());
  // The chain goes and comes back while the broker takes the bridge's "offline" and "online"
  // without acknowledging them.
  broker->freeze();
  amp->stop();
  amp->start();
  ASSERT_TRUE(amp->next()) << "the bridge never asked the chain again";
  std::this_thread::sleep_for(500ms);
  // The bridge held still until a hub is subscribed to everything on the new broker.
  bridge->kill(SIGSTOP);
  broker->stop(SIGKILL);
  broker->start();
  Subscriber hub(address, "#");
  // Retained, it reaches the hub however late its subscription lands.
  ASSERT_TRUE(testing::publish(address, "hub/ready", "1", true));
  ASSERT_TRUE(hub.waitFor("hub/ready 1"));
  bridge->kill(SIGCONT);

  // The new session starts with the discovery: no availability or state ahead of any config.
  std::size_t configs = 0;
  while (const auto line = hub.next(20s)) {
    const std::string message = line->substr(2);
    if (message.starts_with("zone-remote/availability ")) break;
    if (message.starts_with("homeassistant/") && !message.ends_with(' ')) ++configs;
    EXPECT_TRUE(message.starts_with("homeassistant/") || configs == 70u)
        << message << " after " << configs << " configs";
  }
  EXPECT_EQ(configs, 70u);
}

TEST_F(BridgeWithBroker, AKilledBridgeLeavesItsWill) {
  startBridge();
  Subscriber availability(address, "zone-remote/availability");
  ASSERT_TRUE(availability.waitFor("zone-remote/availability online"));
  bridge->kill(SIGKILL);
  bridge->wait();
  EXPECT_TRUE(availability.waitFor("zone-remote/availability offline", 10s));
}

TEST_F(BridgeWithBroker, ThePasswordComesFromAFileAndIsNeverShown) {
  const std::string password = "c0rrect-h0rse";
  const auto users = (dir / "users").string();
  ChildProcess made("/usr/bin/mosquitto_passwd", {"-c", "-b", users, "bridge", password});
  ASSERT_EQ(made.wait(), 0);
  broker->stop();
  broker = std::make_unique<Broker>(
      dir, address, std::vector<std::string>{"allow_anonymous false", "password_file " + users});
  std::ofstream(dir / "password") << password << '\n';
  std::filesystem::permissions(dir / "password", std::filesystem::perms::owner_read);

  startBridge({"--username", "bridge", "--password-file", (dir / "password").string()});
  Subscriber availability(address, "zone-remote/availability", {"-u", "bridge", "-P", password});
  EXPECT_TRUE(availability.waitFor("zone-remote/availability online"));
  EXPECT_THAT(testing::fileBytes("/proc/" + std::to_string(bridge->pid()) + "/cmdline"),
              Not(HasSubstr(password)));
  EXPECT_THAT(bridgeLog(), Not(HasSubstr(password)));

  // A wrong password: the broker refuses, the bridge says so and shows neither password.
  std::ofstream(dir / "wrong") << "guess\n";
  std::filesystem::permissions(dir / "wrong", std::filesystem::perms::owner_read);
  startBridge({"--username", "bridge", "--password-file", (dir / "wrong").string()});
  std::this_thread::sleep_for(1500ms);
  const std::string refused = bridgeLog();
  EXPECT_THAT(refused, HasSubstr("the broker refused the bridge"));
  EXPECT_THAT(refused, Not(HasSubstr("guess")));
}

TEST_F(BridgeWithBroker, AUnitCutToFourZonesLosesTheOtherTwosEntities) {
  zones = "6,6";
  startBridge();
  ASSERT_TRUE(
      Subscriber(address, "zone-remote/2/6/source").waitFor("zone-remote/2/6/source Source1"));
  const auto topicsOf = [](const std::vector<std::string>& messages) {
    std::vector<std::string> topics;
    for (const auto& message : messages) topics.push_back(message.substr(0, message.find(' ')));
    return topics;
  };
  const std::string fifthPower = "homeassistant/switch/zone_remote/u2_z5_power/config";
  ASSERT_THAT(topicsOf(retained("homeassistant/#")), ::testing::Contains(fifthPower));
  bridgeLog();

  // The same unit again with four zones: a hub starting now finds zones 5 and 6 of unit 2
  // neither announced nor with a state, and every other zone as before.
  zones = "6,4";
  startBridge();
  ASSERT_TRUE(online());
  const auto configs = topicsOf(retained("homeassistant/#"));
  EXPECT_EQ(configs.size(), 70u);
  for (const auto& topic : configs) {
    EXPECT_THAT(topic, Not(HasSubstr("/u2_z5_"))) << topic;
    EXPECT_THAT(topic, Not(HasSubstr("/u2_z6_"))) << topic;
  }
  EXPECT_THAT(configs, ::testing::Contains("homeassistant/switch/zone_remote/u2_z4_power/config"));
  for (const auto& topic : topicsOf(retained("zone-remote/2/#"))) {
    EXPECT_FALSE(topic.starts_with("zone-remote/2/5/")) << topic;
    EXPECT_FALSE(topic.starts_with("zone-remote/2/6/")) << topic;
  }
}

TEST_F(BridgeWithBroker, OverTlsOnlyABrokerItsAuthoritySignedIsSpokenTo) {
  ASSERT_TRUE(makeCertificates(dir.path(), address));
  const auto at = [&](const char* name) { return (dir / name).string(); };
  broker->stop();
  broker = std::make_unique<Broker>(
      dir, address,
      std::vector<std::string>{"cafile " + at("ca.pem"), "certfile " + at("broker.pem"),
                               "keyfile " + at("broker.key"), "allow_anonymous true"});
  startBridge({"--tls", "--ca-file", at("ca.pem")});
  Subscriber availability(address, "zone-remote/availability", {"--cafile", at("ca.pem")});
  EXPECT_TRUE(availability.waitFor("zone-remote/availability online"));
  EXPECT_THAT(bridgeLog(), HasSubstr("connected to the broker"));

  // The same broker, but the bridge trusts another authority: it never gets as far as a word.
  startBridge({"--tls", "--ca-file", at("other.pem")});
  EXPECT_FALSE(availability.waitFor("zone-remote/availability online", 3s));
  const std::string refused = bridgeLog();
  EXPECT_THAT(refused, Not(HasSubstr("connected to the broker")));
  // And says why.
  EXPECT_THAT(refused, HasSubstr("certificate verify failed"));
}

TEST_F(BridgeWithBroker, UnderTheLoopbackGuardNothingElseIsTried) {
  // Were the guard broken, only a network of the test's own would keep the tries in.
  if (const char* shared = std::getenv("ZR_TEST_SHARED_NETWORK"); shared && *shared == '1')
    GTEST_SKIP() << "no private network here";
  ::setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1);
  // A broker elsewhere, by address or by name: the bridge ends at once, saying why.
  for (const std::string elsewhere : {"192.0.2.1", "broker.example"}) {
    ChildProcess refused(BRIDGE_PATH, {"--amplifier", address, "--broker", elsewhere});
    // It writes nothing to standard output, which ends with it; one still running is killed.
    EXPECT_FALSE(refused.readLine(5s));
    const bool ended = !refused.timedOut();
    if (!ended) refused.kill(SIGKILL);
    const int status = refused.wait();
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 1) << elsewhere;
    EXPECT_THAT(refused.errors(), HasSubstr("refused by ZONE_REMOTE_LOOPBACK_ONLY: " + elsewhere));
  }
  // A chain elsewhere is never dialed: the hub sees it offline.
  bridge = std::make_unique<ChildProcess>(
      BRIDGE_PATH, std::vector<std::string>{"--amplifier", "192.0.2.1", "--broker", address});
  Subscriber availability(address, "zone-remote/availability");
  EXPECT_TRUE(availability.waitFor("zone-remote/availability offline"));
  EXPECT_THAT(bridgeLog(),
              HasSubstr("cannot reach the chain: refused by ZONE_REMOTE_LOOPBACK_ONLY: 192.0.2.1"));
}

}  // namespace
}  // namespace zr

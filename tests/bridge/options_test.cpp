// The bridge's options, from the command line and from a configuration file, and the broker
// password read from its file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <string>
#include <vector>

#include "bridge/bridge_options.hpp"
#include "bridge/password_file.hpp"
#include "support/temp_dir.hpp"
#include "support/test_names.hpp"

namespace zr::bridge {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The default mode leaves the file to its owner alone, which readPassword accepts without a
// warning; chmod sets the mode whatever the umask is.
void write(const std::filesystem::path& path, const std::string& text, mode_t mode = 0600) {
  // The temporary stream closes at the end of this statement, so the text is written before the
  // mode changes.
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

// Parses `args` as the bridge's command line would be.
Options parsed(std::vector<std::string> args) {
  CLI::App app;
  Options options;
  addOptions(app, options);
  // CLI11 takes the first entry of argv as the program's name; without one the first real option
  // would be lost.
  args.insert(args.begin(), "zone-remote-bridge");
  // These pointers reach into the strings of args, so args must not grow or change from here until
  // parse returns.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  app.parse(static_cast<int>(argv.size()), argv.data());
  return options;
}

class BridgeOptions : public ::testing::Test {
 protected:
  std::vector<std::string> warnings;
  // Captures the fixture, which GoogleTest builds anew for each test, so warnings starts empty
  // every time.
  std::function<void(const std::string&)> warn = [this](const std::string& line) {
    warnings.push_back(line);
  };
  testing::TempDir dir{"bridge-options"};
};

TEST_F(BridgeOptions, AConfigurationFileSetsTheChainTheBrokerAndThePassword) {
  // Only the first line counts, and without its \r\n: the password expected below is "s3cret
  // pass".
  write(dir / "password", "s3cret pass\r\nsecond line\n");
  write(dir / "bridge.conf",
        "amplifier = \"127.0.0.5\"\n"
        "zones = [6, 4]\n"
        "unit-name = [\"1=Living room\", \"2=Garden\"]\n"
        "zone-name = [\"8=Patio\"]\n"
        "source-names = [\"Radio\", \"TV\", \"Phono\", \"CD\", \"Aux\", \"Stream\"]\n"
        "volume-limit = [\"8=30\"]\n"
        "poll-period = 2.5\n"
        "broker = \"127.0.0.9\"\n"
        "username = \"hub\"\n"
        "password-file = \"" +
            (dir / "password").string() + "\"\n");
  const Options options = parsed({"--config", (dir / "bridge.conf").string()});
  const BridgeSettings settings = bridgeSettings(options, "1.2");
  EXPECT_EQ(settings.amplifier, "127.0.0.5");
  // Not set in the file, so this is the default, as are the broker's port, client id and will
  // topic below.
  EXPECT_EQ(settings.port, 8080);
  EXPECT_EQ(settings.layout.units(), 2);
  EXPECT_EQ(settings.layout.zoneCount(2), 4);
  EXPECT_EQ(settings.layout.unitName(1), "Living room");
  // Unit 3 is not in this chain of two, yet it has a default name: unit 1 is MASTER, so unit 3 is
  // SLAVE 2.
  EXPECT_EQ(settings.layout.unitName(3), "SLAVE 2");
  EXPECT_EQ(settings.layout.zoneName({2, 2}), "Patio");
  EXPECT_EQ(settings.layout.sourceName(6), "Stream");
  EXPECT_EQ(settings.layout.volumeMax({2, 2}), 30);
  EXPECT_EQ(settings.periods.every, std::chrono::milliseconds(2500));
  EXPECT_EQ(settings.version, "1.2");

  const BrokerSettings broker = brokerSettings(options, settings.topics, warn);
  EXPECT_EQ(broker.host, "127.0.0.9");
  EXPECT_EQ(broker.port, 1883);
  EXPECT_EQ(broker.username, "hub");
  EXPECT_EQ(broker.password, "s3cret pass");
  EXPECT_EQ(broker.clientId, "zone-remote-bridge-zone_remote");
  EXPECT_EQ(broker.willTopic, "zone-remote/availability");
  EXPECT_FALSE(broker.tls);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(BridgeOptions, TheCommandLineWinsOverTheFile) {
  write(dir / "bridge.conf", "amplifier = \"127.0.0.5\"\nzones = [4]\n");
  // The list on the command line replaces the file's and does not add to it: 6,6,4 gives three
  // units, not four. The amplifier, absent here, still comes from the file.
  const Options options =
      parsed({"--config", (dir / "bridge.conf").string(), "--zones", "6,6,4", "--node-id", "den"});
  const BridgeSettings settings = bridgeSettings(options, "1");
  EXPECT_EQ(settings.amplifier, "127.0.0.5");
  EXPECT_EQ(settings.layout.units(), 3);
  EXPECT_EQ(settings.topics.uniqueId({1, 1}, Property::Power), "den_u1_z1_power");
}

struct Refused {
  const char* name;
  std::vector<std::string> args;
  const char* says;
};

// GoogleTest finds this through the type's namespace and prints the row's name in place of its
// bytes.
void PrintTo(const Refused& refused, std::ostream* os) { *os << refused.name; }

class RefusedOptions : public ::testing::TestWithParam<Refused> {};

// A refusal may come from the parser, bridgeSettings or brokerSettings, so all three run in one
// try and any std::exception with the expected words will do.
TEST_P(RefusedOptions, NameWhatIsWrong) {
  std::vector<std::string> args{"--amplifier", "127.0.0.1"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  try {
    const Options options = parsed(args);
    const BridgeSettings settings = bridgeSettings(options, "1");
    brokerSettings(options, settings.topics, [](const std::string&) {});
    // FAIL records the failure and returns; it does not throw, so the catch below cannot take it
    // for a refusal.
    FAIL() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), HasSubstr(GetParam().says));
  }
}

// "3=100" splits at the equals sign and is refused for its value, while "30" has no equals sign
// and is refused for its form.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOptions,
    ::testing::Values(
        Refused{"FiveZones", {"--zones", "6,5"}, "6 or 4 zones"},
        Refused{"FourUnits", {"--zones", "6,6,6,6"}, "1 to 3 units"},
        Refused{"LimitAbove99", {"--volume-limit", "3=100"}, "0 to 99"},
        Refused{"LimitNotANumber", {"--volume-limit", "3=loud"}, "0 to 99"},
        Refused{"LimitWithoutZone", {"--volume-limit", "30"}, "NUMBER=VALUE"},
        Refused{"ZoneNineteen", {"--zone-name", "19=Attic"}, "1 to 18"},
        Refused{"UnitFour", {"--unit-name", "4=Attic"}, "no unit 4"},
        Refused{"SameSourceTwice", {"--source-names", "A", "B", "C", "D", "E", "A"}, "two sources"},
        Refused{"FiveSources", {"--source-names", "A", "B", "C", "D", "E"}, "source-names"},
        Refused{"PollPeriodZero", {"--poll-period", "0"}, "--poll-period"},
        Refused{"NodeWithSpace", {"--node-id", "my amps"}, "node id"},
        Refused{"RootWildcard", {"--topic-root", "amps/#"}, "root"},
        Refused{"CaWithoutTls", {"--ca-file", "/etc/hostname"}, "need --tls"},
        Refused{"PasswordWithoutUser", {"--password-file", "/etc/hostname"}, "user name"}),
    [](const auto& info) { return testing::nameOf(info.param.name); });

TEST_F(BridgeOptions, APasswordFileIsReadAloneAndNeverShown) {
  write(dir / "open", "hunter2\n", 0644);
  // A file that others can read gives a warning, not a refusal: the password is still returned.
  EXPECT_EQ(readPassword(dir / "open", warn), "hunter2");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("may be read by others"));
  EXPECT_THAT(warnings[0], Not(HasSubstr("hunter2")));

  write(dir / "empty", "\n");
  EXPECT_THROW(readPassword(dir / "empty", warn), std::runtime_error);
  write(dir / "huge", std::string(10000, 'x'));
  EXPECT_THROW(readPassword(dir / "huge", warn), std::runtime_error);
  EXPECT_THROW(readPassword(dir / "absent", warn), std::runtime_error);
}

TEST_F(BridgeOptions, TheServiceManagersCredentialStandsInForAPasswordFile) {
  // The name matters: brokerSettings looks for mqtt-password in the directory that systemd passes
  // in CREDENTIALS_DIRECTORY.
  write(dir / "mqtt-password", "from-systemd");
  ::setenv("CREDENTIALS_DIRECTORY", dir.path().c_str(), 1);
  const Options options = parsed({"--amplifier", "127.0.0.1", "--username", "hub"});
  const BridgeSettings settings = bridgeSettings(options, "1");
  EXPECT_EQ(brokerSettings(options, settings.topics, warn).password, "from-systemd");
  ::unsetenv("CREDENTIALS_DIRECTORY");
  // The same options without the variable give no password, so the directory is looked up on each
  // call, and a user name alone is accepted.
  EXPECT_FALSE(brokerSettings(options, settings.topics, warn).password);
}

}  // namespace
}  // namespace zr::bridge

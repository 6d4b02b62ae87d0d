#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <stdlib.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/asio_network.hpp"
#include "platform/network.hpp"
#include "sim/amp_server.hpp"
#include "support/descriptors.hpp"
#include "support/eventually.hpp"
#include "support/own_hosts_file.hpp"

namespace zr {
namespace {

constexpr const char* kGuard = "ZONE_REMOTE_LOOPBACK_ONLY";

using testing::openDescriptors;

class LoopbackGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv(kGuard, "1", 1); }
  void TearDown() override { setenv(kGuard, "1", 1); }
};

struct Target {
  std::string host;
  bool allowed;
};

const std::vector<Target> kTargets = {
    {"127.0.0.1", true},         {"127.255.255.254", true},
    {"127.0.20.1", true},        {"192.168.0.0", false},
    {"10.0.0.1", false},         {"128.0.0.1", false},
    {"126.255.255.255", false},  {"0.0.0.0", false},
    {"localhost", false},        {"", false},
    {"not an ip", false},        {"::1", false},
    {"::ffff:127.0.0.1", false}, {"127.1", false},
    {"127.0.0.1 ", false},       {"127.0.0.1:8080", false},
    {"127.0.0.1.5", false},
};

TEST_F(LoopbackGuardTest, AllowsOnlyLiteralLoopbackIpv4) {
  for (const auto& target : kTargets) {
    if (target.allowed) {
      EXPECT_NO_THROW(checkTarget(target.host)) << target.host;
      continue;
    }
    try {
      checkTarget(target.host);
      ADD_FAILURE() << "allowed: " << target.host;
    } catch (const NetworkError& error) {
      EXPECT_EQ(std::string(error.what()), "refused by ZONE_REMOTE_LOOPBACK_ONLY: " + target.host);
    }
  }
}

TEST_F(LoopbackGuardTest, OnlyTheValueOneTurnsTheGuardOn) {
  struct Setting {
    const char* value;
    bool on;
  };
  const std::vector<Setting> kSettings = {{"1", true}, {"0", false}, {"", false}, {"true", false}};
  for (const auto& setting : kSettings) {
    setenv(kGuard, setting.value, 1);
    EXPECT_EQ(loopbackOnly(), setting.on) << '"' << setting.value << '"';
  }
  unsetenv(kGuard);
  EXPECT_FALSE(loopbackOnly());
  EXPECT_NO_THROW(checkTarget("192.168.0.0"));
}

std::string errorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const NetworkError& error) {
    return error.what();
  }
  return "no error";
}

// A regression here would send a lookup to the machine's resolver: names are tried only where
// no interface but loopback exists, as in the test's own network namespace.
bool onlyLoopback() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool only = true;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    only = only && (entry->ifa_flags & IFF_LOOPBACK) != 0;
  ::freeifaddrs(list);
  return only;
}

// Addresses that are not loopback, and every name but localhost, are refused before a socket
// exists or a lookup is made: the guard's own message, not the resolver's.
TEST_F(LoopbackGuardTest, RefusedTargetOpensNoDescriptorAndLooksNothingUp) {
  if (!onlyLoopback()) GTEST_SKIP() << "interfaces beside loopback: no name is tried here";
  for (const std::string host :
       {"192.168.0.0", "amp.example", "zone-remote.invalid", "localhost.", "LOCALHOST",
        "localhost:8080", "127.1", "::1", "::ffff:127.0.0.1", ""}) {
    const long before = openDescriptors();
    AsioNetwork network;
    auto probe = network.newProbeSocket();
    const std::string refused = "refused by ZONE_REMOTE_LOOPBACK_ONLY: " + host;
    EXPECT_EQ(errorText([&] { probe->beginConnect(host, 8080); }), refused);
    EXPECT_FALSE(probe->completed()) << host;
    EXPECT_EQ(errorText([&] { network.connect(host, 8080, 1.0); }), refused);
    probe.reset();
    EXPECT_EQ(openDescriptors(), before) << host;
  }
}

// A name is resolved, and its IPv4 address is what the probe and the link reach, with the guard
// on (which looks up localhost alone) or off.
TEST_F(LoopbackGuardTest, LocalhostIsResolvedAndItsAddressReached) {
  asio::io_context io;
  asio::ip::tcp::acceptor listener(io, {asio::ip::make_address_v4("127.0.0.1"), 0});
  const int port = listener.local_endpoint().port();
  for (const char* guard : {"1", "0"}) {
    setenv(kGuard, guard, 1);
    AsioNetwork network;
    auto probe = network.newProbeSocket();
    probe->beginConnect("localhost", port);
    ASSERT_TRUE(testing::eventually([&] { return probe->completed(); }, std::chrono::seconds(10)))
        << guard;
    EXPECT_NO_THROW(probe->finish()) << guard;
    EXPECT_EQ(listener.accept().remote_endpoint().address().to_string(), "127.0.0.1") << guard;
    probe->close();

    const auto link = network.connect("localhost", port, 1.0);
    asio::ip::tcp::socket peer = listener.accept();
    link->writeAll("?11\n");
    char line[4] = {};
    asio::read(peer, asio::buffer(line));
    EXPECT_EQ(std::string(line, 4), "?11\n") << guard;
    link->close();
  }
}

// The IPv4 address the system's resolver gives for `name`, as this thread sees /etc/hosts.
std::optional<std::string> lookedUp(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text,
              sizeof text);
  ::freeaddrinfo(found);
  return text;
}

// What the guard checks is the address a name resolves to, not the name: each case runs with a
// hosts file of its own, where "localhost" may name an address off loopback. The amplifier
// listens on a loopback address other than 127.0.0.1, so only the hosts file leads there.
TEST_F(LoopbackGuardTest, ANameIsCheckedByTheAddressItResolvesTo) {
  if (!onlyLoopback()) GTEST_SKIP() << "interfaces beside loopback: no name is tried here";
  constexpr const char* kAmplifier = "127.0.55.1";
  sim::ServerOptions options;
  options.addresses = {kAmplifier};
  sim::AmpServerThread amplifier(options);
  struct NameCase {
    const char* what;
    const char* guard;
    std::string hosts;
    std::string host;
    std::string resolvesTo;
    // The guard's message, or empty where the amplifier is reached.
    std::string refused;
  };
  // The refused cases come first: the amplifier closes its ends of a reaching case's links in
  // its own time, which would move the descriptor count a refused case checks.
  const NameCase kCases[] = {
      {"localhost off loopback", "1", "10.1.2.3 localhost\n", "localhost", "10.1.2.3",
       "refused by ZONE_REMOTE_LOOPBACK_ONLY: 10.1.2.3"},
      {"another name is not looked up, even one naming loopback", "1",
       "127.0.55.1 amp.test localhost\n", "amp.test", kAmplifier,
       "refused by ZONE_REMOTE_LOOPBACK_ONLY: amp.test"},
      {"localhost on another loopback address", "1", "127.0.55.1 localhost\n", "localhost",
       kAmplifier, ""},
      {"a name is looked up with the guard off", "0", "127.0.55.1 amp.test\n", "amp.test",
       kAmplifier, ""},
  };
  for (const NameCase& name : kCases) {
    SCOPED_TRACE(name.what);
    setenv(kGuard, name.guard, 1);
    std::optional<std::string> ignored;
    const auto cannot = testing::withHostsFile(name.hosts, [&] {
      if (lookedUp(name.host) != name.resolvesTo) {
        ignored = "the resolver does not read this thread's /etc/hosts";
        return;
      }
      const long before = openDescriptors();
      AsioNetwork network;
      auto probe = network.newProbeSocket();
      if (!name.refused.empty()) {
        EXPECT_EQ(errorText([&] { probe->beginConnect(name.host, 8080); }), name.refused);
        EXPECT_FALSE(probe->completed());
        EXPECT_EQ(errorText([&] { network.connect(name.host, 8080, 1.0); }), name.refused);
        probe.reset();
        EXPECT_EQ(openDescriptors(), before);
        return;
      }
      probe->beginConnect(name.host, 8080);
      ASSERT_TRUE(testing::eventually([&] { return probe->completed(); }));
      EXPECT_NO_THROW(probe->finish());
      probe->close();
      const auto link = network.connect(name.host, 8080, 1.0);
      link->writeAll("?11\n");
      char reply = 0;
      EXPECT_EQ(link->readSome(&reply, 1), 1u);
      EXPECT_EQ(reply, '#');
      link->close();
    });
    if (cannot) GTEST_SKIP() << "no hosts file of the test's own: " << *cannot;
    if (ignored) GTEST_SKIP() << *ignored;
  }
}

}  // namespace
}  // namespace zr

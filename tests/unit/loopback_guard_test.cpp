#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/asio_network.hpp"
#include "platform/network.hpp"
#include "support/descriptors.hpp"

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

TEST_F(LoopbackGuardTest, RefusedTargetOpensNoDescriptor) {
  const long before = openDescriptors();
  AsioNetwork network;
  auto probe = network.newProbeSocket();
  try {
    probe->beginConnect("192.168.0.0", 8080);
    ADD_FAILURE() << "probe began";
  } catch (const NetworkError& error) {
    EXPECT_EQ(std::string(error.what()), "refused by ZONE_REMOTE_LOOPBACK_ONLY: 192.168.0.0");
  }
  EXPECT_FALSE(probe->completed());
  try {
    network.connect("192.168.0.0", 8080, 1.0);
    ADD_FAILURE() << "connected";
  } catch (const NetworkError& error) {
    EXPECT_EQ(std::string(error.what()), "refused by ZONE_REMOTE_LOOPBACK_ONLY: 192.168.0.0");
  }
  EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
}  // namespace zr

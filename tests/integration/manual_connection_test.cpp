#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/subnet_app.hpp"

namespace zr {
namespace {

using testing::host;
using testing::hosts;

constexpr int kDevice = 20;
constexpr int kOtherDevice = 10;
constexpr int kSilent = 22;
constexpr int kRefusing = 21;

// App time twice as fast as real time: the 200 ms wait for the device's answer stays 100 ms.
class ManualConnectionTest : public testing::SubnetAppTest {
 protected:
  ManualConnectionTest() : SubnetAppTest(2) {}
  void SetUp() override {
    devices = &devicesAt({kDevice, kOtherDevice});
    silent = &devicesAt({kSilent}, true);
  }
  void type(const std::string& address) { app().widget<Label>("Manually_Text").setText(address); }
  void linked(const std::string& address) {
    EXPECT_EQ(text("mobileIP1"), address);
    EXPECT_TRUE(c().Tcp_ck.get());
    EXPECT_TRUE(c().isConnect.get());
    EXPECT_EQ(store().read("IP_CK", ""), address);
    EXPECT_EQ(store().read("ATIP", ""), address);
  }
  void failed() {
    EXPECT_EQ(text("mobileIP1"), "Check IP location!");
    EXPECT_FALSE(c().Tcp_ck.get());
    EXPECT_FALSE(c().tc.get());
    EXPECT_FALSE(c().isConnect.get());
  }

  sim::AmpServer* devices = nullptr;
  sim::AmpServer* silent = nullptr;
};

TEST_F(ManualConnectionTest, ATypedDeviceIsLinkedRememberedAndAskedForZoneOne) {
  load();
  type(host(kDevice));
  ASSERT_EQ(call("Manually"), std::nullopt);
  linked(host(kDevice));
  EXPECT_EQ(c().Select_button, 1);
  EXPECT_EQ(devices->received(host(kDevice)), (std::vector<std::string>{"?11", "?11"}));
  app().frames(2);
  // The zone selection of the next linked frame asks once more.
  EXPECT_EQ(devices->received(host(kDevice)), (std::vector<std::string>{"?11", "?11", "?11"}));
  EXPECT_EQ(network.connects(), hosts({kDevice}));
  EXPECT_TRUE(app().logged("?11\n\r"));
  EXPECT_TRUE(app().logged("Connect !"));

  // The next start connects to the remembered address.
  restart();
  EXPECT_EQ(text("mobileIP1"), host(kDevice));
  EXPECT_TRUE(c().Tcp_ck.get());
  EXPECT_TRUE(app().logged("開始的IP_CK = " + host(kDevice)));
}

struct FailureCase {
  std::string name;
  std::string typed;
  // Linked to a device that has answered before the attempt.
  bool answeredBefore;
  // The text was probed: it is a dotted quad.
  bool probed;
  // The attempt linked there, and it got the two zone queries.
  bool looked;
};

const FailureCase kFailures[] = {
    {"RefusedHost", host(kRefusing), false, true, false},
    {"SilentHost", host(kSilent), false, true, true},
    // A line cached from the earlier device must not pass for the silent host's answer.
    {"SilentHostAfterAnEarlierLine", host(kSilent), true, true, true},
    {"HostName", "localhost", false, false, false},
    {"ShortNumericForm", "127.1", false, false, false},
    {"OneNumber", "1", false, false, false},
    {"Empty", "", false, false, false},
    {"ByteAbove255", "127.0.66.300", false, false, false},
    {"LeadingZero", "127.0.66.020", false, false, false},
    {"LeadingSpace", " 127.0.66.20", false, false, false},
    {"FiveParts", "127.0.66.20.1", false, false, false},
};

class ManualFailureTest : public ManualConnectionTest,
                          public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ManualFailureTest, ShowsCheckAddressAndStoresNothingNew) {
  const FailureCase& attempt = GetParam();
  if (attempt.answeredBefore) store().write("IP_CK", host(kOtherDevice));
  store().save();
  load();
  if (attempt.answeredBefore) {
    ASSERT_TRUE(until([&] { return c().read_Connection.get() == "#"; }));
  }
  const auto probesBefore = network.probes().size();
  const std::string rememberedBefore = store().read("IP_CK", "");

  type(attempt.typed);
  ASSERT_EQ(call("Manually"), std::nullopt);
  failed();
  EXPECT_EQ(store().read("IP_CK", ""), rememberedBefore);
  EXPECT_EQ(store().find("ATIP"), std::nullopt);
  const std::vector<std::string> looked =
      attempt.looked ? std::vector<std::string>{"?11", "?11"} : std::vector<std::string>{};
  EXPECT_EQ(silent->received(host(kSilent)), looked);
  // Text that is no dotted quad never reaches a socket.
  EXPECT_EQ(network.probes().size(), probesBefore + (attempt.probed ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Attempts, ManualFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return info.param.name; });

TEST_F(ManualConnectionTest, ASlotReplacesTheLinkThatIsUp) {
  store().write("IP_CK", host(kOtherDevice));
  store().write("ATIP_2", host(kDevice));
  store().save();
  load();
  ASSERT_TRUE(c().isConnect.get());
  ASSERT_EQ(call("Manually_IP02"), std::nullopt);
  linked(host(kDevice));
  EXPECT_EQ(network.connects(), hosts({kOtherDevice, kDevice}));
  EXPECT_EQ(devices->received(host(kDevice)), (std::vector<std::string>{"?11", "?11"}));
  EXPECT_TRUE(app().logged("Close"));
}

TEST_F(ManualConnectionTest, SlotOneNeverFilledTriesTheDefaultAndFails) {
  load();
  ASSERT_EQ(call("Manually_IP01"), std::nullopt);
  failed();
  EXPECT_TRUE(app().logged("Manually_IP01=192.168.0.0"));
  // The loopback guard refuses it before a packet leaves.
  EXPECT_EQ(network.probes(), (std::vector<std::string>{host(2), "192.168.0.0"}));
}

}  // namespace
}  // namespace zr

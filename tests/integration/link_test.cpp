#include <gtest/gtest.h>

#include <asio/ip/tcp.hpp>
#include <chrono>

#include "platform/asio_network.hpp"
#include "platform/store.hpp"
#include "sim/amp_server.hpp"
#include "support/descriptors.hpp"
#include "support/eventually.hpp"
#include "support/tcp_sockets.hpp"
#include "support/test_app.hpp"

namespace zr {
namespace {

constexpr const char* kPhone = "127.0.30.200";

using testing::openDescriptors;

// The app against an in-process amplifier on its own loopback address, on real sockets. App
// time runs four times faster than real time.
class LinkTest : public ::testing::Test {
 protected:
  LinkTest() : clock(4) {
    network.setOwnAddresses({{"127.0.0.1", true}, {kPhone, true}});
    store.write("IP_CK", address);
    app.load();
  }
  control_v1& c() { return app.controller(); }
  // Frame by frame until `done` holds; the bound only ends a failing test, so it leaves room for
  // a slow sanitizer build on a busy machine.
  bool until(const std::function<bool()>& done) { return app.until(done, 60); }

  std::string address = "127.0.30.1";
  sim::AmpServerThread device{{.addresses = {address}, .recordLines = true}};
  ScaledClock clock;
  AsioNetwork network;
  MemoryStore store;
  testing::TestApp app{clock, network, store};
};

TEST_F(LinkTest, SceneStartLinksAndShowsTheAddress) {
  EXPECT_TRUE(c().Tcp_ck.get());
  EXPECT_TRUE(c().isConnect.get());
  EXPECT_TRUE(c().tSD.get());
  // The link is the one connection the device has from the app: the probe closed its own.
  EXPECT_EQ(testing::socketsIn(testing::TcpSocket::kEstablished, address + ":8080"), 1);
  EXPECT_EQ(app.text("mobileIP1"), address);
  EXPECT_EQ(store.saved().at("mobile_phone_IP"), kPhone);
  EXPECT_TRUE(app.logged("開始的IP_CK = " + address));
  EXPECT_TRUE(app.logged("Connect !"));
}

TEST_F(LinkTest, TheReaderFillsTheStatusCacheAfterAZoneQuery) {
  device.server().apply(address, "<11PR01");
  device.server().apply(address, "<11VO25");
  device.server().apply(address, "<11CH04");
  ASSERT_TRUE(until([&] { return c().read_Connection.get() == "#"; }));
  EXPECT_EQ(device.server().received(address).front(), "?11");
  EXPECT_EQ(c().read_power.get(), "1");
  EXPECT_EQ(c().read_V0.get(), "25");
  EXPECT_EQ(c().read_CH.get(), "04");
  EXPECT_EQ(c().readData_rx.get(), "#>11000100002507071004");
}

TEST_F(LinkTest, TheDeviceClosingTheLinkEndsTheReader) {
  ASSERT_TRUE(c().isConnect.get());
  device.server().stop();
  EXPECT_TRUE(until([&] { return !c().isConnect.get(); }));
  // The app still counts as linked, so sends now fail and are logged.
  EXPECT_TRUE(c().Tcp_ck.get());
  EXPECT_THROW(c().send("?11\n\r"), NetworkError);
}

TEST_F(LinkTest, TheCloseSequenceEndsTheReaderPromptly) {
  c().closeSequence();
  EXPECT_FALSE(c().isConnect.get());
  EXPECT_FALSE(c().tSD.get());
  EXPECT_THROW(c().send("?11\n\r"), NetworkError);
}

TEST_F(LinkTest, ProbesAnswerForAListenerAndPromptlyForARefusal) {
  EXPECT_TRUE(c().IsServerConnectable(address, 8080, 1.0));
  const double start = clock.now();
  EXPECT_FALSE(c().IsServerConnectable(address, 8081, 1.0));
  // Well inside the 1.1 s a host that never answers costs: the refusal ends the first steps.
  EXPECT_LE(clock.now() - start, 0.5);
}

TEST_F(LinkTest, AHundredProbesLeaveNoDescriptorOpen) {
  // The in-process device holds descriptors of this process too: count only once it has closed
  // its side of every probe the app closed.
  const auto deviceSettled = [&] {
    return testing::eventually(
        [&] { return testing::socketsIn(testing::TcpSocket::kCloseWait, address + ":8080") == 0; });
  };
  // Once the device has read from the link it has surely accepted it.
  ASSERT_TRUE(until([&] { return !device.server().received(address).empty(); }));
  ASSERT_TRUE(deviceSettled());
  const long before = openDescriptors();
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(c().IsServerConnectable(address, 8080, 1.0));
    EXPECT_FALSE(c().IsServerConnectable(address, 8081, 1.0));
  }
  ASSERT_TRUE(deviceSettled());
  // The last refused probe's socket is the only one kept.
  EXPECT_EQ(openDescriptors(), before + 1);
}

TEST_F(LinkTest, ASecondLoadLinksAgainAndQueriesZoneOneAnew) {
  app.frames(2);
  app.host.loadScene(kMainSceneIndex);
  EXPECT_TRUE(c().isConnect.get());
  EXPECT_TRUE(until([&] { return device.server().received(address).size() >= 2; }));
  EXPECT_EQ(device.server().received(address), (std::vector<std::string>{"?11", "?11"}));
}

TEST(SceneStartWithoutDevice, GivesUpAtTheFirstPollingStepWhenRefused) {
  ScaledClock clock(4);
  AsioNetwork network;
  network.setOwnAddresses({{kPhone, true}});
  MemoryStore store;
  store.write("IP_CK", "127.0.30.3");
  testing::TestApp app(clock, network, store);
  const double start = clock.now();
  app.load();
  EXPECT_LE(clock.now() - start, 0.5);
  EXPECT_FALSE(app.controller().Tcp_ck.get());
  EXPECT_FALSE(app.controller().isConnect.get());
  EXPECT_EQ(app.text("mobileIP1"), "");
}

// The probe takes the last place in a device's accept queue; the link's connect then waits at
// most its deadline instead of the kernel's minutes of retries, and the app counts as unlinked.
TEST(SceneStartWithFullAcceptQueue, GivesUpAtTheConnectDeadline) {
  asio::io_context io;
  asio::ip::tcp::acceptor device(io);
  const asio::ip::tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.30.12"), 8080);
  device.open(endpoint.protocol());
  device.bind(endpoint);
  device.listen(0);
  ScaledClock clock(4);
  AsioNetwork network;
  network.setOwnAddresses({{kPhone, true}});
  MemoryStore store;
  store.write("IP_CK", "127.0.30.12");
  testing::TestApp app(clock, network, store);
  const auto start = std::chrono::steady_clock::now();
  app.load();
  // Far below the kernel's retries; the bound only tells a hang from the deadline.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(app.logged("開始的IP_CK = 127.0.30.12"));
  EXPECT_FALSE(app.logged("Connect !"));
  EXPECT_FALSE(app.controller().Tcp_ck.get());
  EXPECT_FALSE(app.controller().isConnect.get());
  EXPECT_EQ(app.text("mobileIP1"), "");
}

}  // namespace
}  // namespace zr

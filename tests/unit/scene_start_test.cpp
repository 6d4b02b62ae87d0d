/*
 * Loads the main scene on a virtual clock with an in-memory store and checks what its start leaves
 * behind: texts, flags, stored values, log lines, bytes sent and time spent. Stored settings and
 * device behaviour must be set before the load, because the start acts on them. The first zone
 * query goes out in a frame, so a test that looks for it must run one after the load.
 */
#include <gtest/gtest.h>

#include "platform/asio_network.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

using testing::MemoryAppTest;

// The store is empty before the load, so the address, zone names, zone count and selection checked
// here are defaults. It runs on the asio network, where the guard's refusal ends the attempt.
TEST(SceneStartFirstRun, UsesEveryDefaultAndTheGuardRefusesTheDefaultAddress) {
  VirtualClock clock;
  AsioNetwork network;  // the loopback-only guard refuses 192.168.0.0 before any packet
  network.setOwnAddresses({{"127.0.0.1", true}});
  MemoryStore store;
  testing::TestApp app(clock, network, store);
  app.load();
  control_v1& c = app.controller();
  EXPECT_EQ(c.IP_CK.get(), "192.168.0.0");
  EXPECT_FALSE(c.Tcp_ck.get());
  EXPECT_FALSE(c.isConnect.get());
  EXPECT_EQ(clock.now(), 0.0);  // refused at once, no polling
  for (int zone = 1; zone <= 6; ++zone)
    EXPECT_EQ(app.text("Text_b" + std::to_string(zone)), "ZONE" + std::to_string(zone));
  for (const char* slot : {"toggle_button_IP1_Text", "toggle_button_IP2_ck_Text",
                           "toggle_button_IP3_Text", "toggle_button_IP3_ck_Text"})
    EXPECT_EQ(app.text(slot), "192.168.0.0");
  EXPECT_EQ(app.text("顯示6或4text"), "6 ZONES");
  EXPECT_EQ(c.判斷6或4開關, 6);
  EXPECT_TRUE(app.widget<Panel>("切換機器要關閉選項1").shown());
  EXPECT_FALSE(app.widget<Panel>("IOS退出畫面").shown());
  EXPECT_EQ(app.widget<Button>("masterbutton01").picture(), "MASTER_ON");
  EXPECT_EQ(app.widget<Button>("masterbutton02").picture(), "MASTER_OFF");
  EXPECT_EQ(c.Select_button, 1);
  EXPECT_EQ(c.Select_button_RX, 1);
  EXPECT_EQ(store.saved().at("mobile_phone_IP"), "127.0.0.1");
  // The controller's scene start, then the slot names' first mirror.
  EXPECT_EQ(app.logLines(),
            (std::vector<std::string>{
                "machine==1", "ATIP001  192.168.0.0", "ip01.text_紀錄名稱m1_1==  192.168.0.0",
                "a_ip01 ==  192.168.0.0紀錄名稱m1_1", "ip01.text_紀錄名稱m1_2==   toggle IP2",
                "ip01.text_紀錄名稱m1_3==   toggle IP3"}));
}

class SceneStartTest : public MemoryAppTest {};

// Together the three stored values give 4 zones instead of the default 6, hide both panels and
// leave item 1 picked in zonepickS3.
TEST_F(SceneStartTest, AFourZoneMasterHidesTheSixZoneWidgets) {
  store.write("切換變數1列表", "1");
  store.write("切換變數2列表", "0");
  store.write("切換變數3列表", "1");
  load();
  EXPECT_EQ(app.text("顯示6或4text"), "4 ZONES");
  EXPECT_EQ(c().判斷6或4開關, 4);
  EXPECT_FALSE(app.widget<Panel>("切換機器要關閉選項1").shown());
  EXPECT_FALSE(app.widget<Panel>("切換機器要關閉選項2").shown());
  EXPECT_EQ(app.widget<Dropdown>("zonepickS3").item(), 1);
}

TEST_F(SceneStartTest, StoresTheLastOfSeveralIpv4Addresses) {
  network.setOwnAddresses(
      {{"127.0.0.1", true}, {"::1", false}, {"127.0.50.7", true}, {"fe80::1", false}});
  load();
  EXPECT_EQ(c().ip4, "127.0.50.7");
  EXPECT_EQ(store.saved().at("mobile_phone_IP"), "127.0.50.7");
}

TEST_F(SceneStartTest, ShowsStoredZoneNamesAndSlots) {
  store.write("min_bt13", "廚房");
  store.write("ATIP_2", "127.0.50.9");
  load();
  EXPECT_EQ(app.text("Text_b3"), "廚房");
  EXPECT_EQ(app.text("toggle_button_IP2_Text"), "127.0.50.9");
  EXPECT_EQ(app.text("toggle_button_IP2_ck_Text"), "127.0.50.9");
}

// No device is set at this address, so the probe runs out its second and ends one polling step
// late: 1.0 + 0.1 = 1.1 s.
TEST_F(SceneStartTest, AHostThatNeverAnswersCostsAboutOnePointOneSecondsAndNothingIsSent) {
  store.write("IP_CK", "127.0.50.77");
  load();
  EXPECT_NEAR(clock.now(), 1.1, 1e-6);
  EXPECT_FALSE(c().Tcp_ck.get());
  EXPECT_EQ(network.probes(), (std::vector<std::string>{"127.0.50.77:8080"}));
  EXPECT_EQ(network.openLinks(), 0);
}

// A refusal is an answer too: it ends the probe without moving the clock, where a silent host
// costs 1.1 s.
TEST_F(SceneStartTest, ARefusingHostIsGivenUpAtTheFirstPollingStep) {
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Refusing);
  store.write("IP_CK", kDevice);
  load();
  EXPECT_EQ(clock.now(), 0.0);
  EXPECT_FALSE(c().Tcp_ck.get());
  EXPECT_EQ(network.wire(kDevice), "");
}

TEST_F(SceneStartTest, ProbeTimeoutsEndOnePollingStepLate) {
  load();
  // The times fit steps of 0.1 s that give up on the first step past the timeout: 0.05 ends at
  // 0.1, 0.3 at 0.4 and 1.0 at 1.1.
  const struct { double timeout, elapsed; } cases[] = {{1.0, 1.1}, {0.3, 0.4}, {0.05, 0.1}};
  for (const auto& test : cases) {
    const double start = clock.now();
    EXPECT_FALSE(c().IsServerConnectable("127.0.50.78", 8080, test.timeout));
    EXPECT_NEAR(clock.now() - start, test.elapsed, 1e-6) << test.timeout;
  }
  // Each probe closed the one before it.
  EXPECT_EQ(network.openProbeSockets(), 1);
}

TEST_F(SceneStartTest, LinksToTheStoredDeviceAndAsksForZoneOneOnTheFirstFrame) {
  withDevice();
  load();
  EXPECT_TRUE(c().Tcp_ck.get());
  EXPECT_TRUE(c().isConnect.get());
  EXPECT_EQ(app.text("mobileIP1"), kDevice);
  // The start only opens the link. The query must wait for the first frame, so nothing is on the
  // wire yet.
  EXPECT_EQ(wire(), "");
  app.frames(1);
  EXPECT_EQ(wire(), "?11\n\r\n");
  EXPECT_EQ(c().read_Connection.get(), "#");
}

// A device whose accept queue the probe filled: the link's connect gives up after its 1 s.
TEST(SceneStartConnectFailure, GivesUpAtTheDeadlineAndLowersTheLinkFlagAgain) {
  VirtualClock clock;
  MemoryNetwork network(&clock);
  network.setDevice("127.0.50.1", MemoryNetwork::Behaviour::FullBacklog);
  MemoryStore store;
  store.write("IP_CK", "127.0.50.1");
  testing::TestApp app(clock, network, store);
  app.load();
  // The probe gets its connect without moving the clock, so all the time spent is the link's own
  // deadline.
  EXPECT_EQ(clock.now(), control_v1::kConnectTimeout);
  EXPECT_FALSE(app.controller().Tcp_ck.get());
  EXPECT_FALSE(app.controller().isConnect.get());
  EXPECT_EQ(app.text("mobileIP1"), "");
  EXPECT_EQ(network.openLinks(), 0);
  EXPECT_TRUE(app.logged("開始的IP_CK = 127.0.50.1"));
  EXPECT_FALSE(app.logged("Connect !"));
  EXPECT_EQ(app.controller().Select_button, 1);  // scene start went on
}

TEST_F(SceneStartTest, ASecondLoadKeepsClassWideStateButSelectsZoneOneOfTheMasterAgain) {
  withDevice();
  load();
  app.frames(2);
  // Marks to look for after the second load: min_bt must keep its 1, while machine goes from 2
  // back to 1, Select_button_RX from 5 to 1 and Select_button1 from 7 to 0.
  c().machine.set("2");
  c().parymode = true;
  c().min_bt = 1;
  c().Select_button1 = 7;
  c().Select_button_RX = 5;
  // With the device refusing, the second start cannot link, so a true Tcp_ck afterwards can only
  // come from the first visit.
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Refusing);
  app.host.loadScene(kMainSceneIndex);
  EXPECT_EQ(c().machine.get(), "1");
  EXPECT_FALSE(c().parymode);     // follows unit 1, whose party mode is not stored as on
  EXPECT_TRUE(c().Tcp_ck.get());  // left true by the first visit
  EXPECT_EQ(c().min_bt, 1);
  EXPECT_EQ(c().Select_button, 1);
  EXPECT_EQ(c().Select_button_RX, 1);
  EXPECT_EQ(c().Select_button1, 0);
  // With the flag still up the frame loop does its connected work, and its send fails.
  app.log.take();
  app.frames(1);
  const auto lines = app.log.take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "control_v1 frame: no link to the device");
}

TEST_F(SceneStartTest, PauseShowsThePauseScreenWhichReturnsToANewLinkAfterOneSecond) {
  withDevice();
  load();
  app.frames(1);
  app.host.pause(true);
  EXPECT_EQ(app.host.sceneIndex(), kPauseSceneIndex);
  EXPECT_TRUE(app.logged("01 pause:True"));
  // 0.9 s and then 1.1 s in total stand clear of the one-second return on both sides, so a frame's
  // rounding cannot decide the result.
  app.runFor(0.9);
  EXPECT_EQ(app.host.sceneIndex(), kPauseSceneIndex);
  app.runFor(0.2);
  EXPECT_EQ(app.host.sceneIndex(), kMainSceneIndex);
  EXPECT_TRUE(c().isConnect.get());
  EXPECT_EQ(network.openLinks(), 1);  // the old controller's link was closed with its screen
}

TEST_F(SceneStartTest, FocusAndQuitOnlyLog) {
  load();
  app.host.focus(false);
  app.host.focus(true);
  app.host.shutdown();
  const auto& lines = app.logLines();
  // The load writes lines of its own, so only the last three are compared, in the order of the
  // calls.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"01 hasFocus:False", "01 hasFocus:True", "Close"}));
}

}  // namespace
}  // namespace zr

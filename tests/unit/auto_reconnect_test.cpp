// The automatic reconnect on virtual time against in-memory devices: the waits the strip counts
// down, Try now, a success's connect steps and zone query, and what cancels the tries.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "controller/fields.hpp"
#include "settings/keys.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

class AutoReconnectTest : public testing::MemoryAppTest {
 protected:
  AutoReconnectTest() {
    network.setDevice(kDevice, MemoryNetwork::Behaviour::Refusing);
    store.write("IP_CK", kDevice);
    // A try runs on a worker of its own in real time: each frame leaves it a moment.
    app.beforeFrame = [this] {
      clock.advance(testing::TestApp::kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
  }
  std::string state() { return std::get<std::string>(*readField(c(), "linkState")); }
  std::string strip() { return app.text("linkStrip"); }
  // Frames until the strip shows `text`.
  bool stripShows(const std::string& text, double seconds) {
    return app.until([&] { return strip() == text; }, seconds);
  }
};

TEST_F(AutoReconnectTest, AnUnreachableDeviceIsTriedAfterOneTwoAndFourSecondsThenFoundWhenOn) {
  load();
  EXPECT_EQ(state(), "reconnecting");
  EXPECT_EQ(strip(), "Connection lost — trying again in 1 s");
  EXPECT_TRUE(app.widget<Button>("linkTryNowButton").interactable());
  ASSERT_TRUE(stripShows("Connection lost — trying again in 2 s", 1.5));
  ASSERT_TRUE(stripShows("Connection lost — trying again in 1 s", 1.2));
  ASSERT_TRUE(stripShows("Connection lost — trying again in 4 s", 1.5));
  EXPECT_EQ(wire(), "");

  // Switched on, and Try now: no need to wait the four seconds.
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  app.host.call("linkTryNow");
  ASSERT_TRUE(stripShows("Connected to MASTER at " + std::string(kDevice), 0.5));
  EXPECT_EQ(state(), "up");
  EXPECT_EQ(wire(), "?11\n\r\n");
  EXPECT_TRUE(app.logged("開始的IP_CK = " + std::string(kDevice)));
  EXPECT_TRUE(c().Tcp_ck.get());
  EXPECT_EQ(app.text("mobileIP1"), kDevice);
  // The status applied, as after a zone selection.
  app.runFor(0.2);
  EXPECT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_OFF_1");
  EXPECT_FALSE(app.widget<Button>("linkTryNowButton").interactable());

  // Lost again: the waits start from one second.
  network.dropLinks(kDevice);
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Refusing);
  ASSERT_TRUE(stripShows("Connection lost — trying again in 1 s", 0.5));
}

TEST_F(AutoReconnectTest, ASearchOrAManualConnectionEndsTheTries) {
  for (const char* takeOver : {"自動連線", "Manually"}) {
    load();
    ASSERT_EQ(state(), "reconnecting") << takeOver;
    app.widget<Label>("Manually_Text").setText("127.0.50.77");
    app.host.call(takeOver);
    app.runFor(4);
    EXPECT_NE(state(), "reconnecting") << takeOver;
    EXPECT_FALSE(app.logged("開始的IP_CK = " + std::string(kDevice))) << takeOver;
  }
}

TEST_F(AutoReconnectTest, WithTheSettingOffNothingIsTriedAndControlsActAsDescribed) {
  store.write("auto_reconnect", "0");
  load();
  EXPECT_EQ(state(), "none");
  EXPECT_EQ(strip(), "Not connected");
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  app.runFor(5);
  EXPECT_EQ(state(), "none");
  EXPECT_EQ(wire(), "");
  EXPECT_EQ(app.host.call("POWER_BUTTON"), "no link to the device");
}

TEST_F(AutoReconnectTest, WithoutALinkAControlThatNeedsTheDeviceSaysWhy) {
  load();
  EXPECT_EQ(app.host.call("POWER_BUTTON"), "Not connected to the amplifier");
  EXPECT_EQ(app.host.call("b3_button"), "Not connected to the amplifier");
  EXPECT_EQ(c().Select_button, 1);
}

// A device that takes its time over the new link's first answer: what it says is shown once it
// comes, not what the cache held from before.
TEST_F(AutoReconnectTest, TheNewLinksOwnAnswerIsShownHoweverLateItComes) {
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  load();
  app.runFor(0.5);
  ASSERT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_OFF_1");
  network.dropLinks(kDevice);
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Refusing);
  ASSERT_TRUE(app.until([this] { return state() == "reconnecting"; }, 0.5));
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  app.host.call("linkTryNow");
  ASSERT_TRUE(app.until([this] { return c().isConnect.get(); }, 0.5));
  app.runFor(0.3);
  sim::ZoneState zone;
  zone.power = '1';
  zone.volume = "25";
  network.sendToClients(kDevice, sim::AmpChain::statusLine('1', 1, zone) + "\r\n");
  app.runFor(0.2);
  EXPECT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_ON_1");
  EXPECT_EQ(app.widget<Slider>("Slider1").value(), 25);
}

// A query that goes unanswered names the unit it asked: a chain whose slave is missing still
// has its master answering.
TEST_F(AutoReconnectTest, NoAnswerNamesTheUnitThatWasAsked) {
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  store.write(settings::unitNameKey(kDevice, 2), "Garage");
  load();
  ASSERT_TRUE(stripShows("Connected to MASTER at " + std::string(kDevice), 1));
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  ASSERT_EQ(app.host.call("SLAVE1_machine"), Outcome{});
  EXPECT_TRUE(stripShows("No answer from Garage at " + std::string(kDevice), 1.5)) << strip();
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  ASSERT_EQ(app.host.call("MASTER_machine"), Outcome{});
  EXPECT_TRUE(stripShows("Connected to MASTER at " + std::string(kDevice), 1.5)) << strip();
}

// The master reports a keypad change unasked while the slave asked does not answer: the link is
// still silent, and the strip still names the slave.
TEST_F(AutoReconnectTest, ALineNobodyAskedForIsNoAnswer) {
  store.write("status_line_zone", "1");
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  load();
  ASSERT_TRUE(stripShows("Connected to MASTER at " + std::string(kDevice), 1));
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  ASSERT_EQ(app.host.call("SLAVE1_machine"), Outcome{});
  const std::string keypad =
      sim::AmpChain::statusLine('1', 2, network.chain(kDevice).zone('1', 2)) + "\r\n";
  for (int i = 0; i < 8; ++i) {
    network.sendToClients(kDevice, keypad);
    app.runFor(0.25);
  }
  EXPECT_EQ(strip(), "No answer from SLAVE 1 at " + std::string(kDevice));
  EXPECT_EQ(state(), "silent");
  EXPECT_EQ(c().readData_rx.get(), keypad.substr(0, keypad.size() - 2));
}

// A saved connection chosen while linked keeps the link and names its own address in IP_CK: the
// strip and a press's notice go on naming the device the link goes to.
TEST_F(AutoReconnectTest, ASavedConnectionThatKeepsTheLinkLeavesTheStripNamingTheLinkedDevice) {
  const std::string saved = "127.0.50.2";
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  network.setDevice(saved, MemoryNetwork::Behaviour::Amplifier);
  store.write(settings::savedAddressKey(1), saved);
  load();
  ASSERT_TRUE(stripShows("Connected to MASTER at " + std::string(kDevice), 1));
  ASSERT_EQ(app.host.call("連線存取.Manual_connection_01"), Outcome{});
  ASSERT_EQ(c().IP_CK.get(), saved);
  app.runFor(0.5);
  EXPECT_EQ(strip(), "Connected to MASTER at " + std::string(kDevice));
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  ASSERT_EQ(app.host.call("POWER_BUTTON"), Outcome{});
  app.runFor(0.3);
  EXPECT_EQ(app.told, std::vector<std::string>{"Power not switched: no answer from MASTER at " +
                                               std::string(kDevice)});
}

}  // namespace
}  // namespace zr

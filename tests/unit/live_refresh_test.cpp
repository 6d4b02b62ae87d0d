// The shown zone kept true: a zone query every two seconds while nothing else waits for an
// answer, none inside a described wait window or within a second of the user's last action.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controller/fields.hpp"
#include "platform/user_input.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

struct Sent {
  double at;
  std::string line;
};

// Linked to a device whose zone 1 is on, the live refresh at its default, scene start's queries
// and the first refresh behind; every line the device receives is noted with its app time.
class LiveRefreshTest : public testing::MemoryAppTest {
 protected:
  void SetUp() override {
    store.write("live_refresh", "2");
    // A link the device ends stays lost.
    store.write("auto_reconnect", "0");
    withDevice();
    device().apply("<11PR01");
    app.afterFrame = [this] {
      network.settle();
      for (auto& line : lines()) sent_.push_back({clock.now(), std::move(line)});
    };
    load();
    // The first refresh goes out two seconds after scene start; its slider lock ends 0.5 s on.
    app.runFor(2.7);
    sent_.clear();
  }
  sim::AmpChain& device() { return network.chain(kDevice); }
  std::string linkState() { return std::get<std::string>(*readField(c(), "linkState")); }
  // What went out from now until `seconds` on, `act` done first; times counted from now.
  std::vector<Sent> during(
      double seconds, const std::function<void()>& act = [] {}) {
    sent_.clear();
    const double start = clock.now();
    act();
    app.runFor(start + seconds - clock.now());
    std::vector<Sent> result = std::move(sent_);
    for (Sent& s : result) s.at -= start;
    return result;
  }
  static std::vector<std::string> textOf(const std::vector<Sent>& sent) {
    std::vector<std::string> lines;
    for (const Sent& s : sent) lines.push_back(s.line);
    return lines;
  }

  std::vector<Sent> sent_;
};

TEST_F(LiveRefreshTest, WhileIdleOneQueryEveryTwoSecondsAndNoneWhileHiddenOrUnfocused) {
  const auto idle = during(6.05);
  ASSERT_EQ(textOf(idle), (std::vector<std::string>{"?11", "?11", "?11"}));
  // The first refresh was at about 2.0 s after scene start, 0.7 s before this window.
  EXPECT_NEAR(idle[0].at, 1.3, 0.05);
  EXPECT_NEAR(idle[1].at - idle[0].at, 2.0, 0.05);
  EXPECT_NEAR(idle[2].at - idle[1].at, 2.0, 0.05);

  app.host.focus(false);
  EXPECT_EQ(textOf(during(6)), std::vector<std::string>{}) << "unfocused";
  app.host.focus(true);
  // A pause shows the pause page, which returns to a new main screen a second later: its scene
  // start asks as described, the refresh does not.
  const auto paused = during(6, [this] { app.host.pause(true); });
  EXPECT_EQ(textOf(paused), (std::vector<std::string>{"?11", "?11", "?11"}));
  ASSERT_EQ(paused.size(), 3u);
  EXPECT_LT(paused.back().at, 1.6);
  // Back in front: the shown zone is asked for at once.
  const auto back = during(0.1, [this] { app.host.pause(false); });
  EXPECT_EQ(textOf(back), std::vector<std::string>{"?11"});
}

// A device that stops answering leaves the link silent, and the refresh goes on asking: its next
// answer is what shows it back.
TEST_F(LiveRefreshTest, ASilentDeviceIsAskedAgainUntilItAnswers) {
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  EXPECT_EQ(textOf(during(4.05)), (std::vector<std::string>{"?11", "?11"}));
  EXPECT_EQ(linkState(), "silent");
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
  EXPECT_EQ(textOf(during(2.05)), std::vector<std::string>{"?11"});
  EXPECT_EQ(linkState(), "up");
}

// A slow device answers after every described check has given up on it (0.2 s to 0.3 s): the
// refresh waits as long as the order of queries does, so its state still reaches the screen.
TEST_F(LiveRefreshTest, ASlowDevicesAnswerIsShown) {
  device().apply("<11VO20");
  const std::string status = sim::AmpChain::statusLine('1', 1, device().zone('1', 1)) + "\r\n";
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  ASSERT_TRUE(app.until([this] { return !sent_.empty(); }, 2.5));
  app.runFor(0.6);
  network.sendToClients(kDevice, status);
  app.runFor(0.1);
  EXPECT_EQ(app.text("VO_CK_TEXT"), "20");
  EXPECT_EQ(app.widget<Slider>("Slider1").value(), 20);
}

// A link the device ended is not written to every two seconds.
TEST_F(LiveRefreshTest, ALostLinkIsNotAsked) {
  network.dropLinks(kDevice);
  const std::size_t before = app.logLines().size();
  during(6.05);
  EXPECT_EQ(linkState(), "lost");
  const auto& log = app.logLines();
  EXPECT_EQ(std::vector<std::string>(log.begin() + before, log.end()), std::vector<std::string>{});
}

TEST_F(LiveRefreshTest, AChangeMadeElsewhereShowsWithoutAnEcho) {
  device().apply("<11VO20");
  device().apply("<11BL13");
  device().apply("<11MU01");
  device().apply("<11CH04");
  c().P2_vo_ck = true;
  sent_.clear();
  ASSERT_TRUE(app.until([this] { return app.text("VO_CK_TEXT") == "20"; }, 2.5));
  EXPECT_EQ(textOf(sent_), std::vector<std::string>{"?11"});
  EXPECT_EQ(app.widget<Slider>("Slider1").value(), 20);
  EXPECT_EQ(app.widget<Slider>("Slider_BALANCE").value(), 13);
  EXPECT_EQ(app.picture("Mute_BUTTON_Image"), "Mute_OFF_1");
  EXPECT_EQ(app.picture("image_CH4"), "CH_true");
  // The slider lock is open again at once: the user's next move goes out.
  const auto moved =
      during(0.05, [this] { EXPECT_EQ(applyUserEdit(app.host, "Slider1", 22.0), Outcome{}); });
  EXPECT_EQ(textOf(moved), std::vector<std::string>{"<11VO22"});
}

// An action and the lines the described behaviour sends for it; the refresh comes only once
// its wait is over and, but for a unit switch, a second after the user's last action; then at
// the first turn of the two-second cadence that allows it.
struct WindowCase {
  const char* name;
  std::function<void(testing::TestApp&, Store&)> act;
  std::vector<std::string> described;
  // From the action: no refresh before this.
  double quietFor;
  std::string refresh;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WaitWindowTest : public LiveRefreshTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WaitWindowTest, NoRefreshQueryInsideTheWindow) {
  const WindowCase& t = GetParam();
  // Long enough for one turn after the window, too short for two.
  const auto sent = during(t.quietFor + 1.9, [&] { t.act(app, store); });
  std::vector<std::string> expected = t.described;
  expected.push_back(t.refresh);
  EXPECT_EQ(textOf(sent), expected);
  ASSERT_FALSE(sent.empty());
  EXPECT_GE(sent.back().at, t.quietFor);
  if (t.quietFor < 1) {
    EXPECT_LT(sent.back().at, t.quietFor + 0.1) << "a unit switch's refresh comes at once";
  }
}

void press(testing::TestApp& app, const char* operation) {
  ASSERT_EQ(app.host.call(operation), Outcome{});
}

INSTANTIATE_TEST_SUITE_P(
    DescribedWaits, WaitWindowTest,
    ::testing::Values(
        WindowCase{"ZoneSelection",
                   [](auto& app, auto&) { press(app, "b2_button"); },
                   {"?12"},
                   1.0,
                   "?12"},
        // Just before the next turn: held off until a second after the press.
        WindowCase{"ZoneSelectionBeforeATurn",
                   [](auto& app, auto&) {
                     app.runFor(1.0);
                     press(app, "b2_button");
                   },
                   {"?12"},
                   2.0,
                   "?12"},
        WindowCase{"PowerPress",
                   [](auto& app, auto&) { press(app, "POWER_BUTTON"); },
                   {"?11", "<11PR00"},
                   1.0,
                   "?11"},
        WindowCase{"MutePress",
                   [](auto& app, auto&) { press(app, "Mute_control"); },
                   {"?11", "<11MU01"},
                   1.0,
                   "?11"},
        // The unit refresh waits 0.3 s for its answer; then the new unit's zone at once.
        WindowCase{"UnitRefresh",
                   [](auto& app, auto&) { press(app, "SLAVE1_machine"); },
                   {"?21", "?21"},
                   0.3,
                   "?21"},
        // The party restore's lines wait for the unit refresh's answer too.
        WindowCase{"PartyRestore",
                   [](auto& app, auto& store) {
                     store.write("partymode_ck02", "1");
                     press(app, "SLAVE1_machine");
                   },
                   {"?21", "?21", "<20CH01", "<20VO10"},
                   0.3,
                   "?21"},
        WindowCase{"PartySwitch",
                   [](auto& app, auto&) { press(app, "b10_button"); },
                   {"?11", "<10PR01", "<10CH01", "<10VO10"},
                   1.0,
                   "?11"},
        // A drag that goes on for about three seconds: a move every 0.4 s, the last at 2.8 s.
        WindowCase{"DragInProgress",
                   [](auto& app, auto&) {
                     for (double level = 11; level <= 18; ++level) {
                       ASSERT_EQ(applyUserEdit(app.host, "Slider1", level), Outcome{});
                       app.runFor(0.4);
                     }
                     app.runFor(0.2);
                   },
                   {"<11VO11", "<11VO12", "<11VO13", "<11VO14", "<11VO15", "<11VO16", "<11VO17",
                    "<11VO18"},
                   3.8,
                   "?11"},
        // Held without moving: no refresh until a second after it is let go.
        WindowCase{"PointerHeld",
                   [](auto& app, auto&) {
                     app.host.input().pointerDown = true;
                     app.runFor(3.0);
                     app.host.input().pointerUp = true;
                   },
                   {},
                   4.0,
                   "?11"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr

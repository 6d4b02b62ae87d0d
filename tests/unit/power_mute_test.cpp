#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "support/audio_app.hpp"

namespace zr {
namespace {

// A decision that rests on the device's answer to a zone query.
struct Decision {
  const char* name;
  void (control_v1::*press)();
  double decidesAfter;
  std::vector<std::string> queries;
  const char* dropped;            // the debug-log line when no answer came in time
  std::vector<std::string> told;  // what the user is told then
};

const Decision kDecisions[] = {
    {"Power",
     &control_v1::POWER_BUTTON,
     0.2,
     {"?11"},
     "POWER_BUTTON_CK: no answer to ?11 yet; nothing done",
     {"Power not switched: no answer from MASTER at 127.0.50.1"}},
    {"Mute",
     &control_v1::Mute_control,
     0.3,
     {"?11"},
     "Mute_control_CK: no answer to ?11 yet; nothing done",
     {"Mute not switched: no answer from MASTER at 127.0.50.1"}},
    // A unit switch asks for itself; the link strip says when the unit does not answer.
    {"UnitRefresh",
     &control_v1::POWER_BUTTON_1,
     0.3,
     {"?11", "?11"},
     "POWER_BUTTON_CK_1: no answer to ?11 yet; nothing done",
     {}},
};

void PrintTo(const Decision& decision, std::ostream* os) { *os << decision.name; }

enum class Device { Silent, AnswersLate };
void PrintTo(Device device, std::ostream* os) {
  *os << (device == Device::Silent ? "Silent" : "AnswersLate");
}

// The zone is on and muted, so the cache holds "1" for both: a decision read from it without
// an answer would switch the zone off or unmute it.
class UnansweredTest : public testing::AudioAppTest,
                       public ::testing::WithParamInterface<std::tuple<Decision, Device>> {
 protected:
  void beforeLoad() override {
    device().apply("<11PR01");
    device().apply("<11MU01");
  }
  void SetUp() override {
    AudioAppTest::SetUp();
    app.log.take();  // the unit refresh after scene start has logged TT_TEST_ON
  }
};

TEST_P(UnansweredTest, DecidesNothingAndSaysSo) {
  const auto& [decision, behaviour] = GetParam();
  ASSERT_EQ(c().read_power.get(), "1");
  const std::string status = statusOf('1', 1);
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);

  (c().*decision.press)();
  app.runFor(decision.decidesAfter + 0.05);
  if (behaviour == Device::AnswersLate) {
    network.sendToClients(kDevice, status);
    app.runFor(0.5);
    EXPECT_EQ(c().readData_rx.get(), status.substr(0, status.size() - 2));
  }

  EXPECT_EQ(lines(), decision.queries);
  EXPECT_TRUE(app.logged(decision.dropped));
  // Told once, and the controls still show what the device last answered.
  EXPECT_EQ(app.told, decision.told);
  EXPECT_FALSE(app.logged("TT_TEST_ON"));
  EXPECT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_ON_1");
  EXPECT_EQ(app.picture("Mute_BUTTON_Image"), "Mute_OFF_1");
  EXPECT_TRUE(app.widget<Button>("TT_Balance").interactable());
}

INSTANTIATE_TEST_SUITE_P(Audio, UnansweredTest,
                         ::testing::Combine(::testing::ValuesIn(kDecisions),
                                            ::testing::Values(Device::Silent, Device::AnswersLate)),
                         [](const auto& info) {
                           return ::testing::PrintToString(std::get<0>(info.param)) +
                                  ::testing::PrintToString(std::get<1>(info.param));
                         });

// The decision waits its whole delay: an answer that comes just before it still counts.
struct JustInTime {
  const char* name;
  void (control_v1::*press)();
  double answerAfter;
  const char* sent;
};
void PrintTo(const JustInTime& c, std::ostream* os) { *os << c.name; }

const JustInTime kJustInTime[] = {
    {"Power", &control_v1::POWER_BUTTON, 0.15, "<11PR01"},
    {"Mute", &control_v1::Mute_control, 0.25, "<11MU01"},
};

class JustInTimeTest : public testing::AudioAppTest,
                       public ::testing::WithParamInterface<JustInTime> {};

TEST_P(JustInTimeTest, AnAnswerBeforeTheDecisionIsActedOn) {
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  (c().*GetParam().press)();
  app.runFor(GetParam().answerAfter);
  network.sendToClients(kDevice, statusOf('1', 1));
  app.runFor(0.2);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?11", GetParam().sent}));
  EXPECT_TRUE(app.told.empty());
}

INSTANTIATE_TEST_SUITE_P(Audio, JustInTimeTest, ::testing::ValuesIn(kJustInTime),
                         [](const auto& info) { return std::string(info.param.name); });

// A wall keypad changes another zone while the press's query waits, and the device reports it
// unasked: that line goes into the cache, but answers only a query of its own zone.
struct KeypadLine {
  const char* name;
  void (control_v1::*press)();
  char unit;
  int zone;
  std::vector<std::string> sent;
};
void PrintTo(const KeypadLine& c, std::ostream* os) { *os << c.name; }

const KeypadLine kKeypadLines[] = {
    {"PowerAnotherZone", &control_v1::POWER_BUTTON, '1', 2, {"?11"}},
    {"PowerAnotherUnit", &control_v1::POWER_BUTTON, '2', 1, {"?11"}},
    {"MuteAnotherZone", &control_v1::Mute_control, '1', 4, {"?11"}},
    // The same zone's line is its state, asked or not.
    {"PowerItsOwnZone", &control_v1::POWER_BUTTON, '1', 1, {"?11", "<11PR00"}},
    {"MuteItsOwnZone", &control_v1::Mute_control, '1', 1, {"?11", "<11MU00"}},
};

// A chain whose status lines name their zone.
class KeypadLineTest : public testing::AudioAppTest,
                       public ::testing::WithParamInterface<KeypadLine> {
 protected:
  void SetUp() override {
    store.write("status_line_zone", "1");
    AudioAppTest::SetUp();
  }
};

TEST_P(KeypadLineTest, AnswersOnlyAQueryOfItsOwnZone) {
  const KeypadLine& test = GetParam();
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  device().apply(std::string("<") + test.unit + std::to_string(test.zone) + "PR01");
  device().apply(std::string("<") + test.unit + std::to_string(test.zone) + "MU01");
  const std::string keypad = statusOf(test.unit, test.zone);
  (c().*test.press)();
  app.runFor(0.1);
  network.sendToClients(kDevice, keypad);
  app.runFor(0.3);
  EXPECT_EQ(lines(), test.sent);
  EXPECT_EQ(c().readData_rx.get(), keypad.substr(0, keypad.size() - 2));
  EXPECT_EQ(c().read_power.get(), "1");
}

// The device answers at once, and the keypad's line for another zone comes after the answer,
// before the check: the check decides on its own answer.
TEST_P(KeypadLineTest, ALineAfterTheAnswerLeavesTheDecisionToTheAnswer) {
  const KeypadLine& test = GetParam();
  device().apply(std::string("<") + test.unit + std::to_string(test.zone) + "PR01");
  device().apply(std::string("<") + test.unit + std::to_string(test.zone) + "MU01");
  const std::string keypad = statusOf(test.unit, test.zone);
  (c().*test.press)();
  app.runFor(0.1);
  ASSERT_TRUE(c().powerQuery.answered() || c().muteQuery.answered());
  network.sendToClients(kDevice, keypad);
  app.runFor(0.3);
  // Zone 1 is off and not muted, whatever the keypad's zone is.
  const bool power = test.press == &control_v1::POWER_BUTTON;
  const bool own = test.unit == '1' && test.zone == 1;
  EXPECT_EQ(lines().back(), power ? (own ? "<11PR00" : "<11PR01") : (own ? "<11MU00" : "<11MU01"));
}

INSTANTIATE_TEST_SUITE_P(Audio, KeypadLineTest, ::testing::ValuesIn(kKeypadLines),
                         [](const auto& info) { return std::string(info.param.name); });

using PowerMuteTest = testing::AudioAppTest;

// Another zone is selected between the press and its check: the answer is the state of a zone no
// longer shown, and the line would go to the new one. Nothing is switched, and the user is told.
TEST_F(PowerMuteTest, APressWhoseZoneChangesBeforeItsCheckSwitchesNothing) {
  const std::pair<void (control_v1::*)(), const char*> presses[] = {
      {&control_v1::POWER_BUTTON, "Power not switched: another zone was selected"},
      {&control_v1::Mute_control, "Mute not switched: another zone was selected"}};
  for (const auto& [press, told] : presses) {
    SCOPED_TRACE(told);
    app.told.clear();
    c().b1_button();
    app.runFor(0.7);
    lines();
    (c().*press)();
    c().b2_button();
    app.runFor(0.4);
    EXPECT_EQ(lines(), (std::vector<std::string>{"?11", "?12"}));
    EXPECT_EQ(app.told, std::vector<std::string>{told});
  }
}

TEST_F(PowerMuteTest, APressThatASlaveDoesNotAnswerNamesTheSlave) {
  store.write(std::string(kDevice) + "紀錄名稱s1", "Garden");
  c().SLAVE1_machine();
  app.runFor(0.5);
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  c().Mute_control();
  app.runFor(0.4);
  EXPECT_EQ(app.told, (std::vector<std::string>{"Mute not switched: no answer from Garden at "
                                                "127.0.50.1"}));
}

TEST_F(PowerMuteTest, TwoPowerPressesWithinTheDelayBothSendWhatTheDeviceReported) {
  c().POWER_BUTTON();
  app.runFor(0.1);
  c().POWER_BUTTON();
  app.runFor(0.25);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?11", "?11", "<11PR01", "<11PR01"}));
}

TEST_F(PowerMuteTest, PressesPauseSwipesForTwoSeconds) {
  for (auto press : {&control_v1::POWER_BUTTON, &control_v1::Mute_control}) {
    (c().*press)();
    EXPECT_FALSE(c().mDirection_ms_ck);
    app.runFor(1.9);
    EXPECT_FALSE(c().mDirection_ms_ck);
    app.runFor(0.15);
    EXPECT_TRUE(c().mDirection_ms_ck);
  }
}

TEST_F(PowerMuteTest, WithoutALinkAPressEndsAtTheQueryAndNothingIsChecked) {
  network.dropLinks(kDevice);
  app.frames(2);
  for (const char* press : {"POWER_BUTTON", "Mute_control"}) {
    EXPECT_EQ(app.host.call(press), "cannot write to a closed link") << press;
    EXPECT_FALSE(c().mDirection_ms_ck);
  }
  app.runFor(0.5);
  EXPECT_FALSE(app.logged("POWER_BUTTON_CK: no answer to ?11 yet; nothing done"));
  EXPECT_FALSE(app.logged("Mute_control_CK: no answer to ?11 yet; nothing done"));
  EXPECT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_OFF_1");
}

TEST_F(PowerMuteTest, TheUnitRefreshWithoutALinkGoesOnQuietly) {
  network.dropLinks(kDevice);
  app.frames(2);
  const auto before = app.logLines().size();
  EXPECT_EQ(app.host.call("POWER_BUTTON_1"), std::nullopt);
  app.runFor(0.5);
  EXPECT_EQ(app.logLines().size(), before);
}

}  // namespace
}  // namespace zr

/*
 * Performs one user action at a time on the audio controls and compares the lines the model device
 * receives, in order and number, with the expected ones. Each case carries two functions that take
 * the fixture: the first drives the controls, the second looks at the screen and the device once
 * the lines have matched or failed. Power and mute ask the device for its status before they
 * decide, so their helpers also let the app run until the answer is in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "support/audio_app.hpp"

namespace zr {
namespace {

// Declared ahead because the case's functions take the fixture, while the fixture takes the case
// as its parameter type.
class AudioWireTest;

// One user action on the audio controls, the exact lines the model device receives for it and
// what the screen and the device show afterwards.
struct WireCase {
  const char* name;
  std::function<void(AudioWireTest&)> act;
  std::vector<std::string> lines;
  // Does nothing unless a case sets it, for actions whose lines already say enough.
  std::function<void(AudioWireTest&)> check = [](AudioWireTest&) {};
};
void PrintTo(const WireCase& test, std::ostream* os) { *os << test.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one AudioAppTest already has.
class AudioWireTest : public testing::AudioAppTest, public ::testing::WithParamInterface<WireCase> {
 public:
  // The press sends the query, and the switching line follows only after the answer, so the lines
  // are complete only when this time has run.
  void pressPower() {
    c().POWER_BUTTON();
    app.runFor(0.25);
  }
  void pressMute() {
    c().Mute_control();
    app.runFor(0.35);
  }
  // Sets the unit and zone directly instead of through the selection buttons, so no selection
  // query shows up among the expected lines.
  void toZone(char unit, int zone) {
    c().machine.set(std::string(1, unit));
    c().Select_button_RX = zone;
  }
  // From here on the controls address zone 11 of the unit, and a volume of 25 goes out as
  // <111VO25.
  void header() {
    c().b11_button();
    app.frames(1);
  }
  // Answers a query that the model device leaves unanswered, with zone 1's status.
  void answerForTheDevice() { network.sendToClients(kDevice, statusOf('1', 1)); }
  // A device whose lines name no zone: its next line answers whatever was asked first.
  void answerNamingNoZone() {
    // Positions 2 and 3, right after "#>", hold the unit and zone, so "#>11" becomes "#>00".
    std::string line = statusOf('1', 1);
    line.replace(2, 2, "00");
    network.sendToClients(kDevice, line);
  }
  std::string picture(const char* image) { return app.picture(image); }
  // One button that is off makes the result false, and Slider1 must then be off too. The check
  // inside fails the test on a mismatch, whatever the caller does with the result.
  bool controlsOn() {
    const bool buttons = app.widget<Button>("TT_MUTE_button").interactable() &&
                         app.widget<Button>("TT_Balance").interactable() &&
                         app.widget<Button>("TT_Source").interactable();
    EXPECT_EQ(buttons, slider("Slider1").enabled()) << "the four controls go together";
    return buttons;
  }
  using AudioAppTest::c;
  using AudioAppTest::device;
  using AudioAppTest::slider;
  using MemoryAppTest::app;
};

const WireCase kCases[] = {
    {"PowerZoneOffToOn",
     [](AudioWireTest& t) { t.pressPower(); },
     {"?11", "<11PR01"},
     [](AudioWireTest& t) {
       EXPECT_EQ(t.picture("POWER_BUTTON_Image"), "POWER_ON_1");
       EXPECT_TRUE(t.controlsOn());
       EXPECT_EQ(t.device().zone('1', 1).power, '1');
     }},
    {"PowerZoneOnToOff",
     [](AudioWireTest& t) {
       // Applied to the model itself, so the zone is already on when the query arrives and this
       // line is not counted among those received.
       t.device().apply("<11PR01");
       t.pressPower();
     },
     {"?11", "<11PR00"},
     [](AudioWireTest& t) {
       EXPECT_EQ(t.picture("POWER_BUTTON_Image"), "POWER_OFF_1");
       EXPECT_FALSE(t.controlsOn());
       EXPECT_EQ(t.device().zone('1', 1).power, '0');
     }},
    {"MuteSoundToMuted",
     [](AudioWireTest& t) { t.pressMute(); },
     {"?11", "<11MU01"},
     [](AudioWireTest& t) {
       // The picture's name runs opposite to the mute digit: a muted zone, '1', shows Mute_OFF_1,
       // and one with sound shows Mute_ON_1.
       EXPECT_EQ(t.picture("Mute_BUTTON_Image"), "Mute_OFF_1");
       EXPECT_EQ(t.device().zone('1', 1).mute, '1');
     }},
    {"MuteMutedToSound",
     [](AudioWireTest& t) {
       t.device().apply("<11MU01");
       t.pressMute();
     },
     {"?11", "<11MU00"},
     [](AudioWireTest& t) { EXPECT_EQ(t.picture("Mute_BUTTON_Image"), "Mute_ON_1"); }},
    {"PowerAndMuteInPartyModeStillAddressTheZone",
     [](AudioWireTest& t) {
       // Party mode sends volume and source to zone 0, as in <10VO25 and <10CH02, while power,
       // mute and treble keep to the selected zone.
       t.c().parymode = true;
       t.pressPower();
       t.pressMute();
     },
     {"?11", "<11PR01", "?11", "<11MU01"}},
    {"VolumeZone", [](AudioWireTest& t) { t.slider("Slider1").setValue(25); }, {"<11VO25"}},
    {"VolumePartyMode",
     [](AudioWireTest& t) {
       t.c().parymode = true;
       t.slider("Slider1").setValue(25);
     },
     {"<10VO25"}},
    {"VolumeBelowTheFloorGoesOutTwice",
     [](AudioWireTest& t) { t.slider("Slider1").setValue(2); },
     {"<11VO00", "<11VO00"},
     [](AudioWireTest& t) { EXPECT_EQ(t.slider("Slider1").value(), 4); }},
    {"BalanceZero", [](AudioWireTest& t) { t.slider("Slider_BALANCE").setValue(0); }, {"<11BL00"}},
    {"BalanceNine", [](AudioWireTest& t) { t.slider("Slider_BALANCE").setValue(9); }, {"<11BL09"}},
    {"BalanceTwenty",
     [](AudioWireTest& t) { t.slider("Slider_BALANCE").setValue(20); },
     {"<11BL20"}},
    {"TrebleInPartyModeStillAddressesTheZone",
     [](AudioWireTest& t) {
       t.c().parymode = true;
       t.slider("Slider_TREBLE").setValue(10);
     },
     {"<11TR10"}},
    {"Bass",
     [](AudioWireTest& t) { t.slider("Slider_BASS").setValue(0); },
     {"<11BS00"},
     [](AudioWireTest& t) { EXPECT_EQ(t.device().zone('1', 1).bass, "00"); }},
    {"SourceZone",
     [](AudioWireTest& t) { t.c().source4_1_CK(); },
     {"<11CH04"},
     [](AudioWireTest& t) { EXPECT_EQ(t.device().zone('1', 1).source, "04"); }},
    {"SourcePartyMode",
     [](AudioWireTest& t) {
       t.c().parymode = true;
       t.c().source2_1_CK();
     },
     {"<10CH02"},
     [](AudioWireTest& t) {
       for (int zone = 1; zone <= 6; ++zone) EXPECT_EQ(t.device().zone('1', zone).source, "02");
     }},
    {"Unit2PowerOn",
     [](AudioWireTest& t) {
       t.toZone('2', 3);
       t.pressPower();
     },
     {"?23", "<23PR01"},
     [](AudioWireTest& t) { EXPECT_EQ(t.device().zone('2', 3).power, '1'); }},
    {"Unit2Zone5VolumeAtFour",
     [](AudioWireTest& t) {
       t.toZone('2', 5);
       // A slider value of 4 goes out as volume 00, once. Setting 2 leaves the slider at 4 and
       // sends 00 twice, as the case for values below the floor shows.
       t.slider("Slider1").setValue(4);
     },
     {"<25VO00"}},
    {"Unit2Zone5VolumeNineAndTen",
     [](AudioWireTest& t) {
       t.toZone('2', 5);
       // Levels are padded to two digits: 9 goes out as 09 and 10 as it is.
       t.slider("Slider1").setValue(9);
       t.slider("Slider1").setValue(10);
     },
     {"<25VO09", "<25VO10"}},
    {"Unit3MuteAndTone",
     [](AudioWireTest& t) {
       t.toZone('3', 6);
       t.pressMute();
       t.slider("Slider_BASS").setValue(12);
     },
     {"?36", "<36MU01", "<36BS12"}},
    {"Unit3SourcePartyMode",
     [](AudioWireTest& t) {
       t.toZone('3', 2);
       t.c().parymode = true;
       t.c().source4_1_CK();
     },
     {"<30CH04"},
     [](AudioWireTest& t) { EXPECT_EQ(t.app.text("CH_text"), "04"); }},
    {"UnitRefreshOnUnit2",
     [](AudioWireTest& t) {
       // The device is on before the screen has read it. POWER_BUTTON_1 sends only queries, so the
       // picture and the controls must come on from the answer.
       t.device().apply("<22PR01");
       t.toZone('2', 2);
       t.c().POWER_BUTTON_1();
       t.app.runFor(0.35);
     },
     {"?22", "?22"},
     [](AudioWireTest& t) {
       EXPECT_EQ(t.picture("POWER_BUTTON_Image"), "POWER_ON_1");
       EXPECT_TRUE(t.controlsOn());
       EXPECT_TRUE(t.app.logged("TT_TEST_ON"));
     }},
    {"Zone11AfterTheHeaderTone",
     [](AudioWireTest& t) {
       t.header();
       t.slider("Slider_BALANCE").setValue(3);
       t.slider("Slider1").setValue(25);
       t.c().source6_1_CK();
     },
     {"<111BL03", "<111VO25", "<111CH06"}},
    // The model device knows no zone 11, so nothing answers the query and nothing is decided.
    {"Zone11PowerUnanswered",
     [](AudioWireTest& t) {
       t.header();
       t.pressPower();
     },
     {"?111"},
     [](AudioWireTest& t) {
       // With no answer there is no state to reverse, so the query stays the only line and the log
       // tells why.
       EXPECT_TRUE(t.app.logged("POWER_BUTTON_CK: no answer to ?111 yet; nothing done"));
     }},
    {"Zone11PowerAnswered",
     [](AudioWireTest& t) {
       t.header();
       t.c().POWER_BUTTON();
       // The answer has to be sent between the press and the wait, so pressPower(), which does
       // both, cannot be used here. Its address 00 names no zone, and it is taken as the reply to
       // ?111.
       t.answerNamingNoZone();
       t.app.runFor(0.25);
     },
     {"?111", "<111PR01"}},
};

TEST_P(AudioWireTest, SendsExactlyTheseLines) {
  const WireCase& test = GetParam();
  test.act(*this);
  // The lines are compared before the check runs, so nothing the check does can add to them.
  EXPECT_EQ(lines(), test.lines);
  test.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioWireTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr

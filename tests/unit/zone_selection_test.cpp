/*
 * Checks how presses of the zone buttons become a selection, lines to the device and lit pictures,
 * and how zone names are stored and shown. A zone press sends its query on a later frame, and only
 * once Tcp_ck is set, so the tests run frames between a press and what they expect of it. A line
 * names the unit first and then the zone, as in "?13" for unit 1 zone 3. The all-zones buttons do
 * nothing while read_Connection is "00". A rename is stored under a key fixed by unit and row,
 * whatever number the label shows.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "support/memory_app.hpp"

namespace zr {
namespace {

using ZoneSelectionTest = testing::LinkedAppTest;

TEST_F(ZoneSelectionTest, APressBeforeTheLinkIsUpWaitsForIt) {
  c().Tcp_ck.set(false);
  c().b3_button();
  // Three frames without the link must neither send the query nor light the button, and must not
  // lose the press either.
  app.frames(3);
  EXPECT_EQ(wire(), "");
  EXPECT_EQ(app.picture("image_b3"), "Sprite_false");
  c().Tcp_ck.set(true);
  app.frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?13"}));
  EXPECT_EQ(app.picture("image_b3"), "Sprite_true");
}

TEST_F(ZoneSelectionTest, TwoPressesInOneFrameCarryOutOnlyTheLater) {
  c().b2_button();
  c().b5_button();
  // No frame runs between the presses, so the second replaces the first: zone 2 is neither asked
  // for nor lit.
  app.frames(2);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?15"}));
  EXPECT_EQ(c().Select_button_RX, 5);
  EXPECT_EQ(c().mDirection_ms, 5);
  EXPECT_EQ(c().BT01_Data, "5");
  EXPECT_EQ(app.picture("image_b2"), "Sprite_false");
}

TEST_F(ZoneSelectionTest, ZonePressesPauseSwipesForEightTenthsOfASecond) {
  c().b4_button();
  EXPECT_FALSE(c().mDirection_ms_ck);
  app.runFor(0.75);
  c().mDirection_ms_ck = false;  // the status application in between re-allowed it
  // 0.75 s and 0.1 s make 0.85 s, just past the pause. As the flag was cleared at 0.75 s, finding
  // it true shows that the end of the pause sets it.
  app.runFor(0.1);
  EXPECT_TRUE(c().mDirection_ms_ck);
}

TEST_F(ZoneSelectionTest, TheHeaderClearsTheHighlightsOnEveryFrameAndLaterLinesCarryZone11) {
  c().b11_button();
  app.frames(1);
  EXPECT_EQ(app.picture("image_b1"), "Sprite_false");
  EXPECT_EQ(app.picture("image_b11"), "Sprite_false");
  EXPECT_EQ(app.widget<Label>("Text_b11").colour(), colours::kBlack);
  // Lit by hand after the press was handled: if the highlights were cleared only once, this one
  // would stay on.
  app.widget<Image>("image_b2").setPicture("Sprite_true");
  app.frames(1);
  EXPECT_EQ(app.picture("image_b2"), "Sprite_false");
  EXPECT_EQ(c().Select_button, 11);
  EXPECT_EQ(c().Select_button_RX, 11);
  EXPECT_EQ(c().BT01_Data, "1");
  EXPECT_EQ(wire(), "");
  // The unit refresh 0.5 s after scene start asks for zone 11 too.
  app.runFor(0.6);
  app.widget<Slider>("Slider_BALANCE").setValue(3);
  // Unit 1 and zone 11 run together as "111". The balance line adds BL and the level 3 as two
  // digits.
  EXPECT_EQ(lines(), (std::vector<std::string>{"?111", "?111", "<111BL03"}));
}

TEST_F(ZoneSelectionTest, AllZonesOnAndOffOnlyAfterTheDeviceHasAnswered) {
  c().read_Connection.set("00");
  c().mDirection_ms_ck = true;
  c().b8_button();
  c().b9_button();
  // The two presses are dropped, not kept for later: once read_Connection changes, the only line
  // sent is that of the next b8 press.
  EXPECT_EQ(c().Select_button1, 0);
  EXPECT_TRUE(c().mDirection_ms_ck);
  c().read_Connection.set("#");
  c().b7_button();
  app.frames(1);
  EXPECT_EQ(app.picture("image_b7"), "image_b7_on");
  EXPECT_EQ(app.widget<Label>("Text_b7").colour(), colours::kHighlight);
  c().b8_button();
  app.frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<10PR01"}));
  EXPECT_EQ(app.picture("image_b7"), "image_b7_off");
  EXPECT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_ON_1");
  EXPECT_TRUE(app.widget<Button>("TT_Balance").interactable());
  c().machine.set("3");
  c().b9_button();
  app.frames(1);
  // The unit digit follows machine, so the same kind of press now addresses unit 3, again with
  // zone "0".
  EXPECT_EQ(lines(), (std::vector<std::string>{"<30PR00"}));
  EXPECT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_OFF_1");
  EXPECT_FALSE(app.widget<Slider>("Slider1").enabled());
}

struct RenameCase {
  const char* unit;
  int row;
  const char* key;
};

// The key is "min_bt", the unit, then (unit - 1) * 6 + row. Unit 3 row 2 gives 2 * 6 + 2 = 14, so
// "min_bt314".
TEST_F(ZoneSelectionTest, RenameRowsUseFixedZoneNumbersPerUnit) {
  const RenameCase cases[] = {
      {"1", 1, "min_bt11"},  {"1", 6, "min_bt16"},  {"2", 1, "min_bt27"},
      {"2", 6, "min_bt212"}, {"3", 2, "min_bt314"}, {"3", 6, "min_bt318"},
  };
  for (const auto& t : cases) {
    c().machine.set(t.unit);
    const std::string row = std::to_string(t.row);
    // The typed name contains its own key, so each case stores a different text, and a non-ASCII
    // character that must come back unchanged.
    app.widget<Label>("Text_b" + row + "_2").type(std::string("名") + t.key);
    ASSERT_EQ(app.host.call("min_bt_" + row), std::nullopt);
    EXPECT_EQ(store.saved().at(t.key), std::string("名") + t.key);
    EXPECT_EQ(app.text("Text_b" + row), std::string("名") + t.key);
  }
}

TEST_F(ZoneSelectionTest, ARenameOnAUnitAboveAFourZoneMasterStillUsesItsFixedNumber) {
  app.widget<Dropdown>("zonepickS1").setItem(1);
  c().machine.set("2");
  app.widget<Label>("Text_b1_2").type("Patio");
  c().min_bt_1();
  EXPECT_EQ(store.saved().at("min_bt27"), "Patio");
  EXPECT_EQ(app.text("Text_b1"), "Patio");
  // Setting min_bt to 1 makes the next frame write the row labels anew.
  c().min_bt = 1;
  app.frames(1);
  EXPECT_EQ(app.text("Text_b1"), "ZONE5");  // the relabel numbers unit 2 after four zones
  app.widget<Label>("Text_b2_2").type("");
  c().min_bt_2();
  EXPECT_EQ(app.text("Text_b2"), "");
}

// Zone 5 selected on MASTER, then the zone buttons' names change: a lit header keeps naming the
// selected zone, whatever button names it.
struct HeaderCase {
  const char* name;
  int press;           // 5, or the header itself (11)
  const char* change;  // a unit operation, or "min_bt_<row>" after typing "Patio" for the row
  const char* header;  // Text_b11 after the change
  const char* button5;
};

void PrintTo(const HeaderCase& t, std::ostream* os) { *os << t.name; }

class HeaderNameTest : public ZoneSelectionTest,
                       public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderNameTest, TheLitHeaderFollowsTheSelectedZonesName) {
  const HeaderCase& t = GetParam();
  c().b5_button();
  app.frames(1);
  ASSERT_EQ(app.text("Text_b11"), "ZONE5");
  // Zone 5 was selected first in both variants, so the header already reads "ZONE5" when it is
  // pressed itself.
  if (t.press == 11) {
    c().b11_button();
    app.frames(1);
  }
  const std::string change = t.change;
  // True only for names that start with "min_bt_". Those seven characters are cut off to leave the
  // row, so "min_bt_5" types into "Text_b5_2".
  if (change.rfind("min_bt_", 0) == 0)
    app.widget<Label>("Text_b" + change.substr(7) + "_2").type("Patio");
  ASSERT_EQ(app.host.call(change), std::nullopt);
  app.frames(1);

  const bool lit = t.press == 5;
  EXPECT_EQ(app.text("Text_b11"), t.header);
  EXPECT_EQ(app.text("Text_b5"), t.button5);
  EXPECT_EQ(app.picture("image_b11"), lit ? "Sprite_true" : "Sprite_false");
  EXPECT_EQ(app.widget<Label>("Text_b11").colour(), lit ? colours::kHighlight : colours::kBlack);
  EXPECT_EQ(app.picture("image_b5"), lit ? "Sprite_true" : "Sprite_false");
  // A relabel or a rename changes names only, and the selection stays as pressed.
  EXPECT_EQ(c().Select_button_RX, t.press);
}

// After the switch to SLAVE1, button 5 stands for zone 6 + 5 = 11, and the lit header takes that
// name too.
INSTANTIATE_TEST_SUITE_P(
    RelabelAndRename, HeaderNameTest,
    ::testing::Values(HeaderCase{"UnitSwitch", 5, "SLAVE1_machine", "ZONE11", "ZONE11"},
                      HeaderCase{"RenameOfTheSelectedZone", 5, "min_bt_5", "Patio", "Patio"},
                      HeaderCase{"RenameOfAnotherZone", 5, "min_bt_2", "ZONE5", "ZONE5"},
                      // Unlit, the header keeps the last zone's name.
                      HeaderCase{"RenameWhileTheHeaderIsChosen", 11, "min_bt_5", "ZONE5", "Patio"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr

// A maximum volume per zone: no volume line goes above the limit of the zones it addresses,
// whichever way the level was asked for; a level the device reports is shown as it is.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/user_input.hpp"
#include "support/audio_app.hpp"
#include "zones/volume_limit_sheet.hpp"

namespace zr {
namespace {

struct LimitCase {
  const char* name;
  // Zone number to stored text under "volume_limit_" + zone.
  std::map<int, std::string> limits;
  bool party = false;
  // A level set at the device for unit 1 zone 1 ("elsewhere") before zone 1 is selected.
  std::optional<int> deviceLevel;
  // The user's moves of the volume slider, one after another.
  std::vector<double> moves;
  std::vector<std::string> lines;
  double slider;
  const char* mark;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

using VolumeLimitSheetTest = testing::AudioAppTest;

class VolumeLimitTest : public testing::AudioAppTest,
                        public ::testing::WithParamInterface<LimitCase> {};

TEST_P(VolumeLimitTest, NoLineCarriesALevelAboveTheLimit) {
  const LimitCase& t = GetParam();
  for (const auto& [zone, text] : t.limits)
    store.write("volume_limit_" + std::to_string(zone), text);
  device().apply("<11PR01");
  if (t.deviceLevel) device().apply("<11VO" + std::to_string(*t.deviceLevel));
  // The next start reads the limits and zone 1's state afresh.
  app.load();
  network.settle();
  app.runFor(0.9);
  c().parymode = t.party;
  if (t.deviceLevel) {
    EXPECT_EQ(slider("Slider1").value(), *t.deviceLevel) << "a reported level is shown as it is";
  }
  wire();
  for (double move : t.moves)
    EXPECT_EQ(applyUserEdit(app.host, "Slider1", move), Outcome{}) << move;
  EXPECT_EQ(lines(), t.lines);
  EXPECT_EQ(slider("Slider1").value(), t.slider);
  app.frames(1);
  EXPECT_EQ(app.text(VolumeLimitSheet::kMark), t.mark);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, VolumeLimitTest,
    ::testing::Values(
        LimitCase{"NoLimit", {}, false, std::nullopt, {30, 38}, {"<11VO30", "<11VO38"}, 38, ""},
        LimitCase{"StoredOff", {{1, "00"}}, false, std::nullopt, {38}, {"<11VO38"}, 38, ""},
        LimitCase{"NotALevel", {{1, "2x"}}, false, std::nullopt, {38}, {"<11VO38"}, 38, ""},
        // A drag goes on past the limit: the slider stays there and the level goes out once.
        LimitCase{"DragPastIt",
                  {{1, "20"}},
                  false,
                  std::nullopt,
                  {18, 19, 20, 21, 22, 30},
                  {"<11VO18", "<11VO19", "<11VO20"},
                  20,
                  "20"},
        // A key's End or a screen reader's value far above it.
        LimitCase{
            "KeyOrReaderSetPastIt", {{1, "12"}}, false, std::nullopt, {38}, {"<11VO12"}, 12, "12"},
        LimitCase{"OtherZonesLimitDoesNotHold",
                  {{2, "10"}},
                  false,
                  std::nullopt,
                  {30},
                  {"<11VO30"},
                  30,
                  ""},
        // The zero-volume rules stay: a move to 2 still sends the zero line twice.
        LimitCase{"ZeroVolumeRules",
                  {{1, "20"}},
                  false,
                  std::nullopt,
                  {2},
                  {"<11VO00", "<11VO00"},
                  4,
                  "20"},
        // A limit under the floor holds at the floor: silence, and no back and forth.
        LimitCase{"BelowTheFloor", {{1, "03"}}, false, std::nullopt, {20}, {"<11VO00"}, 4, "3"},
        // Zone "0" reaches every zone of the unit: the lowest limit among them holds; zone 7 is
        // another unit's.
        LimitCase{"PartyLowestOfTheUnit",
                  {{2, "15"}, {4, "10"}, {7, "05"}},
                  true,
                  std::nullopt,
                  {9, 25},
                  {"<10VO09", "<10VO10"},
                  10,
                  "10"},
        // Set elsewhere above the limit: shown as it is; the next move goes to at most the limit.
        LimitCase{"DeviceReportAbove", {{1, "20"}}, false, 30, {29}, {"<11VO20"}, 20, "20"},
        LimitCase{
            "DeviceReportAboveThenDown", {{1, "20"}}, false, 30, {15}, {"<11VO15"}, 15, "20"}),
    [](const auto& info) { return std::string(info.param.name); });

// Party mode switched on, and restored at a unit's refresh, sends the cached level to zone "0":
// held to the lowest limit of the unit too.
TEST_F(VolumeLimitSheetTest, PartyLinesOfTheCachedLevelAreHeldToTheUnitsLowestLimit) {
  store.write("volume_limit_3", "12");
  device().apply("<11PR01");
  device().apply("<11VO30");
  device().apply("<11CH03");
  c().b10_button();
  app.runFor(0.5);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?11", "<10PR01", "<10CH03", "<10VO12"}));

  // The next scene start restores party mode from the unit's fresh status.
  app.load();
  network.settle();
  app.runFor(1.5);
  const auto restored = lines();
  ASSERT_FALSE(restored.empty());
  EXPECT_EQ(restored.back(), "<10VO12");
}

// Row k of the zone-names sheet holds the limit of the selected unit's zone k.
TEST_F(VolumeLimitSheetTest, TheSheetsRowsStoreAndShowTheSelectedUnitsLimits) {
  Slider& row2 = slider(VolumeLimitSheet::limitSlider(2));
  // From off, a step up lands on the lowest limit; a step down from it is off again.
  EXPECT_EQ(applyUserEdit(app.host, VolumeLimitSheet::limitSlider(2), 1.0), Outcome{});
  EXPECT_EQ(store.read("volume_limit_2", ""), "05");
  EXPECT_EQ(row2.value(), 5);
  EXPECT_EQ(app.text(VolumeLimitSheet::limitText(2)), "5");
  EXPECT_EQ(applyUserEdit(app.host, VolumeLimitSheet::limitSlider(2), 4.0), Outcome{});
  EXPECT_EQ(store.read("volume_limit_2", ""), "00");
  EXPECT_EQ(row2.value(), 0);
  EXPECT_EQ(app.text(VolumeLimitSheet::limitText(2)), "Off");
  EXPECT_EQ(applyUserEdit(app.host, VolumeLimitSheet::limitSlider(2), 24.0), Outcome{});
  EXPECT_EQ(store.read("volume_limit_2", ""), "24");
  EXPECT_EQ(lines(), std::vector<std::string>{}) << "setting a limit sends nothing";

  // SLAVE 1 after a four-zone master: its rows are zones 5 to 10.
  store.write("volume_limit_6", "30");
  c().zonepickS1.setItem(1);
  c().machine.set("2");
  app.frames(1);
  EXPECT_EQ(row2.value(), 30);
  EXPECT_EQ(app.text(VolumeLimitSheet::limitText(2)), "30");
  EXPECT_EQ(slider(VolumeLimitSheet::limitSlider(1)).value(), 0);
  // A four-zone unit has no fifth and sixth rows to set.
  c().zonepickS2.setItem(1);
  app.frames(1);
  EXPECT_FALSE(slider(VolumeLimitSheet::limitSlider(5)).enabled());
  EXPECT_TRUE(slider(VolumeLimitSheet::limitSlider(4)).enabled());
}

}  // namespace
}  // namespace zr

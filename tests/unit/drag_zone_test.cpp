// A slider's drag belongs to the zone it began on: when the zone changes under the held pointer,
// its later levels go nowhere, the slider shows the new zone's level and the user is told once.
#include <gtest/gtest.h>

#include "platform/user_input.hpp"
#include "support/audio_app.hpp"

namespace zr {
namespace {

struct DragCase {
  const char* name;
  const char* slider;
  // What a level of 12 sends to zone 1, and to zone 2.
  const char* onZone1;
  const char* onZone2;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

const DragCase kSliders[] = {
    {"Volume", "Slider1", "<11VO12", "<12VO12"},
    {"Treble", "Slider_TREBLE", "<11TR12", "<12TR12"},
    {"Balance", "Slider_BALANCE", "<11BL12", "<12BL12"},
};

// Zones 1 and 2 on, so their sliders take moves; zone 1's status shown.
class TwoZonesOnTest : public testing::AudioAppTest {
 protected:
  void beforeLoad() override {
    device().apply("<11PR01");
    device().apply("<12PR01");
  }
  void press() {
    app.host.input().pointerDown = true;
    app.frames(1);
    app.host.input().pointerDown = false;
  }
  void release() {
    app.host.input().pointerUp = true;
    app.frames(1);
    app.host.input().pointerUp = false;
  }
  // Zone 2 selected and shown, its status applied and the slider lock open again.
  void selectZone2() {
    c().b2_button();
    app.runFor(0.7);
    EXPECT_EQ(lines(), std::vector<std::string>{"?12"});
  }
};

class DragZoneTest : public TwoZonesOnTest, public ::testing::WithParamInterface<DragCase> {
 protected:
  Outcome move(double level) { return applyUserEdit(app.host, GetParam().slider, level); }
};

TEST_P(DragZoneTest, ADragStopsWhenItsZoneChangesAndTheNextOneSendsToTheNewZone) {
  const DragCase& test = GetParam();
  const double zone2Level = slider(test.slider).value();
  press();
  EXPECT_EQ(move(11), std::nullopt);
  EXPECT_EQ(move(12), std::nullopt);
  EXPECT_EQ(lines().back(), test.onZone1);
  selectZone2();

  EXPECT_EQ(move(13), "Not sent: the zone changed during the drag");
  EXPECT_EQ(slider(test.slider).value(), zone2Level);
  // Told once: the drag's later levels go nowhere without a word.
  EXPECT_EQ(move(14), std::nullopt);
  EXPECT_EQ(slider(test.slider).value(), zone2Level);
  release();
  EXPECT_TRUE(lines().empty());

  press();
  EXPECT_EQ(move(12), std::nullopt);
  release();
  EXPECT_EQ(lines(), std::vector<std::string>{test.onZone2});
}

TEST_P(DragZoneTest, WithTheSettingOffTheDragGoesOnToTheZoneSelected) {
  store.write("drag_ends_with_zone", "0");
  app.load();
  app.runFor(0.9);
  wire();
  press();
  EXPECT_EQ(move(11), std::nullopt);
  lines();
  selectZone2();
  EXPECT_EQ(move(12), std::nullopt);
  EXPECT_EQ(lines(), std::vector<std::string>{GetParam().onZone2});
}

INSTANTIATE_TEST_SUITE_P(Audio, DragZoneTest, ::testing::ValuesIn(kSliders),
                         [](const auto& info) { return std::string(info.param.name); });

using PartyDragTest = TwoZonesOnTest;

// In party mode the volume goes to every zone of the unit, whichever is selected: a zone change
// leaves its drag where it was sent.
TEST_F(PartyDragTest, AVolumeDragInPartyModeGoesOnAcrossAZoneChange) {
  c().parymode = true;
  press();
  EXPECT_EQ(applyUserEdit(app.host, "Slider1", 20.0), std::nullopt);
  EXPECT_EQ(lines(), std::vector<std::string>{"<10VO20"});
  selectZone2();
  EXPECT_EQ(applyUserEdit(app.host, "Slider1", 25.0), std::nullopt);
  EXPECT_EQ(lines(), std::vector<std::string>{"<10VO25"});
}

}  // namespace
}  // namespace zr

// Party mode and the four sliders: only the volume goes to every zone of the unit ("0"); the
// tone lines keep the selected zone, party mode or not.
#include <gtest/gtest.h>

#include <string>

#include "support/memory_app.hpp"

namespace zr {
namespace {

struct SliderCase {
  bool party;
  const char* slider;
  double value;
  const char* line;
};

class PartySlidersTest : public testing::LinkedAppTest,
                         public ::testing::WithParamInterface<SliderCase> {};

TEST_P(PartySlidersTest, SendsTheLineForTheModeAndSlider) {
  const SliderCase& t = GetParam();
  // Past the slider lock of the first zone's status, on a zone and unit other than the defaults.
  app.runFor(0.7);
  c().machine.set("2");
  c().Select_button_RX = 3;
  c().parymode = t.party;
  wire();
  app.widget<Slider>(t.slider).setValue(t.value);
  EXPECT_EQ(lines(), (std::vector<std::string>{t.line}));
  EXPECT_TRUE(app.logged(std::string(t.line) + "\n\r"));
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndSlider, PartySlidersTest,
                         ::testing::Values(SliderCase{false, "Slider1", 25, "<23VO25"},
                                           SliderCase{true, "Slider1", 25, "<20VO25"},
                                           SliderCase{false, "Slider_BALANCE", 5, "<23BL05"},
                                           SliderCase{true, "Slider_BALANCE", 5, "<23BL05"},
                                           SliderCase{false, "Slider_TREBLE", 12, "<23TR12"},
                                           SliderCase{true, "Slider_TREBLE", 12, "<23TR12"},
                                           SliderCase{false, "Slider_BASS", 3, "<23BS03"},
                                           SliderCase{true, "Slider_BASS", 3, "<23BS03"}),
                         [](const auto& info) {
                           return std::string(info.param.party ? "Party_" : "Zone_") +
                                  info.param.slider;
                         });

}  // namespace
}  // namespace zr

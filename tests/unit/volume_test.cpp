/*
 * Checks what a move of the volume slider shows, keeps and sends: the LED picture, the number, the
 * level in read_V0, the line to the device and the log entries. One test walks a table of levels
 * from 38 down to 0. The others cover a move over a dropped link, the log entries in and out of
 * party mode, and a move before the device has sent anything. The display has to follow a write
 * that went through and stay as it was after one that failed.
 */
#include <gtest/gtest.h>

#include "support/audio_app.hpp"

namespace zr {
namespace {

using VolumeTest = testing::AudioAppTest;

// A user move of the volume slider to `value` and all it shows and sends.
struct VolumeStep {
  int value;
  const char* picture;
  const char* number;
  // Two digits, unlike the number above: a move to 9 shows "9" but keeps "09", the same digits its
  // line carries.
  const char* level;
  std::vector<std::string> lines;
};

// Every boundary of the LED bar, walked downwards so that each step changes the slider.
const VolumeStep kSteps[] = {
    {38, "img/bg_led_on_27", "38", "38", {"<11VO38"}},
    {37, "img/bg_led_on_26", "37", "37", {"<11VO37"}},
    {36, "img/bg_led_on_26", "36", "36", {"<11VO36"}},
    {35, "img/bg_led_on_25", "35", "35", {"<11VO35"}},
    {34, "img/bg_led_on_25", "34", "34", {"<11VO34"}},
    {33, "img/bg_led_on_24", "33", "33", {"<11VO33"}},
    {32, "img/bg_led_on_24", "32", "32", {"<11VO32"}},
    {31, "img/bg_led_on_23", "31", "31", {"<11VO31"}},
    {30, "img/bg_led_on_23", "30", "30", {"<11VO30"}},
    {29, "img/bg_led_on_22", "29", "29", {"<11VO29"}},
    {28, "img/bg_led_on_22", "28", "28", {"<11VO28"}},
    {27, "img/bg_led_on_21", "27", "27", {"<11VO27"}},
    {25, "img/bg_led_on_21", "25", "25", {"<11VO25"}},
    {24, "img/bg_led_on_20", "24", "24", {"<11VO24"}},
    {22, "img/bg_led_on_20", "22", "22", {"<11VO22"}},  // no picture 19
    {21, "img/bg_led_on_18", "21", "21", {"<11VO21"}},
    {10, "img/bg_led_on_7", "10", "10", {"<11VO10"}},
    {9, "img/bg_led_on_6", "9", "09", {"<11VO09"}},
    {5, "img/bg_led_on_2", "5", "05", {"<11VO05"}},
    {4, "img/bg_led_off", "0", "00", {"<11VO00"}},
    // Below the floor the slider goes back to 4, which sends the zero line again.
    {0, "img/bg_led_off", "0", "00", {"<11VO00", "<11VO00"}},
};

TEST_F(VolumeTest, LedBarNumberLevelAndLineForEveryBoundary) {
  for (const VolumeStep& step : kSteps) {
    SCOPED_TRACE(step.value);
    slider("Slider1").setValue(step.value);
    EXPECT_EQ(app.picture("VO_CK_image_ALL"), step.picture);
    EXPECT_EQ(app.text("VO_CK_TEXT"), step.number);
    EXPECT_EQ(c().read_V0.get(), step.level);
    // The table lists one step's lines only, so lines() must not give those of earlier steps
    // again.
    EXPECT_EQ(lines(), step.lines);
    EXPECT_EQ(slider("Slider1").value(), std::max(step.value, 4));
  }
}

TEST_F(VolumeTest, AFailedWriteChangesNeitherNumberNorLevelNorPicture) {
  slider("Slider1").setValue(25);
  network.dropLinks(kDevice);
  app.frames(2);
  EXPECT_EQ(app.host.guarded("Slider1", [this] { slider("Slider1").setValue(7); }),
            "cannot write to a closed link");
  EXPECT_EQ(app.text("VO_CK_TEXT"), "25");
  EXPECT_EQ(c().read_V0.get(), "25");
  EXPECT_EQ(app.picture("VO_CK_image_ALL"), "img/bg_led_on_21");
  // The failed line must not be logged as if it had gone out.
  EXPECT_FALSE(app.logged("<11VO07\n\r"));
}

TEST_F(VolumeTest, OutsidePartyModeAMoveAlsoLogsTheLastLineRead) {
  // Taken as a copy before the moves. The dereference needs a line to have arrived already.
  const std::string last = *c().readData_rx.get();
  const std::string length = std::to_string(last.size());
  slider("Slider1").setValue(7);
  slider("Slider1").setValue(25);
  // From here the line goes to zone "0", and the two entries about the last line read are no
  // longer logged.
  c().parymode = true;
  slider("Slider1").setValue(30);
  const std::vector<std::string> expected = {
      "<11VO07\n\r",       "readData_rx:" + length, "readData_rx:" + last, "<11VO25\n\r",
      "read_V0:" + length, "readData_rx:" + last,   "<10VO30\n\r"};
  const auto& log = app.logLines();
  // Keeps end() - size inside the log. Only the tail is compared, whatever was logged before the
  // moves.
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(log.end() - expected.size(), log.end()), expected);
}

TEST_F(VolumeTest, BeforeAnyLineFromTheDeviceAMoveStillShows) {
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  app.load();
  network.settle();
  app.runFor(0.7);
  ASSERT_EQ(c().readData_rx.get(), std::nullopt);
  slider("Slider1").setValue(12);
  EXPECT_EQ(app.text("VO_CK_TEXT"), "12");
  // In the table, levels 21 down to 5 show the picture numbered 3 less than the level, so 12 shows
  // 9.
  EXPECT_EQ(app.picture("VO_CK_image_ALL"), "img/bg_led_on_9");
  EXPECT_TRUE(app.logged("<11VO12\n\r"));
}

}  // namespace
}  // namespace zr

/*
 * Drives a press-and-hold control through chosen frame times on a virtual clock and checks when a
 * hold counts and which panel it opens. A test sends pointer Down, advances the clock frame by
 * frame, then reads two results: the hold lines in the app log and the visibility of the name
 * panels. For the zone panel the hold only raises flags, which the controller acts on in a later
 * frame and only while the link flag is set. The unit and slot panels show in the very frame that
 * passes the hold time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gestures/long_press.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

// Frames at chosen times on the virtual clock, so a hold can end just short of or just past the
// hold time.
class LongPressTest : public testing::LinkedAppTest {
 protected:
  // The clock moves before the step, so the frame itself already sees the new time.
  void frameAfter(double seconds) {
    clock.advance(seconds);
    app.host.step();
    network.settle();
  }
  void press(const char* component = "OnButtonPressed") {
    app.host.pointer(component, PointerEvent::Down);
  }
  // Counts over the whole log, so a test with several presses sees their sum.
  int holds() {
    const auto& all = app.logLines();
    return static_cast<int>(std::count(all.begin(), all.end(), "长按"));
  }
  LongPress& component(const char* name) {
    return *dynamic_cast<LongPress*>(app.host.scene()->component(name));
  }
};

struct HoldCase {
  const char* name;
  // Delays add up: each runs from the previous event, the first from the press.
  std::vector<std::pair<double, PointerEvent>> events;  // after that many seconds, this event
  double lastFrameAfter;
  int holds;
};

void PrintTo(const HoldCase& t, std::ostream* out) { *out << t.name; }

class HoldTable : public LongPressTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTable, OpensTheZoneRenamePanelOnlyAfterTheHoldTime) {
  const HoldCase& t = GetParam();
  store.write("min_bt13", "書房");
  press();
  for (const auto& [after, event] : t.events) {
    frameAfter(after);
    app.host.pointer("OnButtonPressed", event);
  }
  // In ReleasedAfter the frame at 0.501 s has already counted one hold; this one, 0.6 s after the
  // release, must not add a second.
  frameAfter(t.lastFrameAfter);
  EXPECT_EQ(holds(), t.holds);
  app.host.pointer("OnButtonPressed", PointerEvent::Up);
  app.frames(1);  // the controller acts on the flags in its next frame
  const bool opened = t.holds > 0;
  EXPECT_EQ(app.widget<Panel>("p3").shown(), opened);
  EXPECT_EQ(app.text("Text_b3"), opened ? "書房" : "ZONE3");
  EXPECT_EQ(app.text("Text_b3_3"), opened ? "書房" : "");
  EXPECT_EQ(c().min_bt, 0);
  EXPECT_EQ(c().min_bt1, 0);
}

const HoldCase kHolds[] = {
    {"JustUnderTheHoldTime", {}, 0.499, 0},
    {"JustOverTheHoldTime", {}, 0.501, 1},
    {"ReleasedJustBefore", {{0.499, PointerEvent::Up}}, 0.1, 0},
    {"LeftTheControlBefore", {{0.3, PointerEvent::Exit}}, 0.3, 0},
    {"ReleasedAfter", {{0.501, PointerEvent::Up}}, 0.6, 1},
};

INSTANTIATE_TEST_SUITE_P(Holds, HoldTable, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.name); });

// The hold must last longer than 0.5 s: a frame exactly 0.5 s after the press, in the clock's
// own arithmetic, opens nothing; the next frame opens the panel.
TEST_F(LongPressTest, AFrameExactlyAtTheHoldTimeOpensNothingTheNextOneOpens) {
  const double pressed = clock.now();
  // Adding to the clock time rounds, so 0.5 itself may come back slightly more or less. The first
  // loop steps down until the difference is at most 0.5, the second up until it is at least 0.5.
  double step = 0.5;
  while (pressed + step - pressed > 0.5) step = std::nextafter(step, 0.0);
  while (pressed + step - pressed < 0.5) step = std::nextafter(step, 1.0);
  press();
  frameAfter(step);
  EXPECT_EQ(holds(), 0);
  frameAfter(1.0 / 60);
  EXPECT_EQ(holds(), 1);
  app.host.pointer("OnButtonPressed", PointerEvent::Up);
  app.frames(1);
  EXPECT_TRUE(app.widget<Panel>("p3").shown());
}

TEST_F(LongPressTest, HoldingOnActsAgainAfterEachFurtherHoldTime) {
  press();
  // Holds fall just after 0.5 s and again about 1.0 s; a third would need more than 1.5 s.
  for (int frame = 0; frame < 72; ++frame) frameAfter(1.0 / 60);  // 1.2 s
  EXPECT_EQ(holds(), 2);
  EXPECT_TRUE(component("OnButtonPressed").needsFrames());
  app.host.pointer("OnButtonPressed", PointerEvent::Up);
  EXPECT_FALSE(component("OnButtonPressed").needsFrames());
  for (int frame = 0; frame < 60; ++frame) frameAfter(1.0 / 60);
  EXPECT_EQ(holds(), 2);
}

TEST_F(LongPressTest, WaitsForTheLinkToShowTheZonePanel) {
  c().Tcp_ck.set(false);
  press();
  frameAfter(0.6);
  app.host.pointer("OnButtonPressed", PointerEvent::Up);
  app.frames(3);
  EXPECT_FALSE(app.widget<Panel>("p3").shown());
  // The request stays pending while the link flag is off, so the panel can open once it is set,
  // without a new press.
  EXPECT_EQ(c().min_bt1, 1);
  c().Tcp_ck.set(true);
  app.frames(1);
  EXPECT_TRUE(app.widget<Panel>("p3").shown());
  EXPECT_TRUE(c().P_ck);
}

TEST_F(LongPressTest, UnitAndSlotButtonsShowTheirOwnNamePanels) {
  const std::pair<const char*, const char*> carriers[] = {
      {"OnButtonPressed01_units", "機器名稱面板"},
      {"OnButtonPressed01_slots", "連線名稱面板"},
  };
  for (const auto& [component, panel] : carriers) {
    SCOPED_TRACE(component);
    press(component);
    frameAfter(0.499);
    EXPECT_FALSE(app.widget<Panel>(panel).shown());
    // 0.499 + 0.002 puts this frame at 0.501 s, just past the hold time.
    frameAfter(0.002);
    EXPECT_TRUE(app.widget<Panel>(panel).shown());
    EXPECT_TRUE(c().P_ck);
    EXPECT_FALSE(c().mDirection_ms_ck);
    app.host.pointer(component, PointerEvent::Up);
    // Closing also clears P_ck, so the next button starts with no panel open.
    ASSERT_EQ(app.host.call("修改名稱.close"), std::nullopt);
    EXPECT_FALSE(app.widget<Panel>(panel).shown());
    EXPECT_FALSE(c().P_ck);
  }
  EXPECT_EQ(holds(), 2);
}

}  // namespace
}  // namespace zr

/*
 * Drives swipes on the main screen and checks the zone they step to, the query sent and the
 * direction logged. A press on the swipe area and its release give a distance; a mostly horizontal
 * one of more than 90 asks for the neighbouring zone through Select_button. While linked, the next
 * frame turns that request into a query and clears it, and Select_button_RX holds the zone now
 * selected. Steps stop at the first and last zone, and are held off while a panel is open and for
 * 0.8 s after it closes.
 */
#include <gtest/gtest.h>

#include "gestures/swipe.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

using Position = Example_Hand::Position;

// Linked to a device, with swipes allowed again after the selection that a case starts from.
class SwipeFixture : public testing::LinkedAppTest {
 protected:
  Example_Hand& hand() {
    return *dynamic_cast<Example_Hand*>(app.host.scene()->component("Example_Hand"));
  }
  // Item 0 is six zones and item 1 four. Setting min_bt asks for a relabel, and the new count is
  // in force after the frame that does it.
  void useZoneCount(int zones) {
    app.widget<Dropdown>("zonepickS1").setItem(zones == 6 ? 0 : 1);
    c().min_bt = 1;
    app.frames(1);
    ASSERT_EQ(c().判斷6或4開關, zones);
  }
  // Selecting a zone holds swipes off for a while, so this waits until mDirection_ms_ck is true
  // again, then uses up the traffic and log lines of the selection itself.
  void startAt(int zone) {
    ASSERT_EQ(app.host.call("b" + std::to_string(zone) + "_button"), std::nullopt);
    app.runFor(0.9);
    ASSERT_TRUE(c().mDirection_ms_ck);
    ASSERT_EQ(c().Select_button_RX, zone);
    wire();
    gestureLines();
  }
  // A press at `start` and a release at `end` one frame later; `onArea` says whether the press
  // began on the swipe area. Then one frame for the selection step.
  void swipe(Position start, Position end, bool onArea = true) {
    Input& input = app.host.input();
    input.pointerX = start.x;
    input.pointerY = start.y;
    input.pointerDown = true;
    // Marks the area just before the frame that sees the press; a mark left from an earlier frame
    // does not count.
    if (onArea) app.host.pointer("Example_Hand", PointerEvent::Down);
    app.frames(1);
    input.pointerX = end.x;
    input.pointerY = end.y;
    input.pointerUp = true;
    app.frames(2);
  }
  // The lines the swipe writes to the debug log since the last call.
  std::vector<std::string> gestureLines() {
    const auto& all = app.logLines();
    std::vector<std::string> fresh;
    for (std::size_t i = logSeen_; i < all.size(); ++i)
      if (all[i].starts_with(" StartPos") || all[i].starts_with(" EndPos") ||
          all[i].starts_with("mDirection"))
        fresh.push_back(all[i]);
    logSeen_ = all.size();
    return fresh;
  }

 private:
  std::size_t logSeen_ = 0;
};

struct SwipeCase {
  const char* name;
  int zones;
  int from;
  Position start, end;
  std::vector<std::string> logged;
  int to;  // the zone asked for; 0 when nothing is
};

// From 300 to 209 is 91 and steps; from 300 to 210 is 90, still logged as Left but too short to
// step.
const std::vector<std::string> kLeft = {" StartPos.x:300", " EndPos.x:209", "mDirection: Left"};
const std::vector<std::string> kLeft90 = {" StartPos.x:300", " EndPos.x:210", "mDirection: Left"};
const std::vector<std::string> kRight = {" StartPos.x:300", " EndPos.x:391", "mDirection: Right"};
const std::vector<std::string> kRight90 = {" StartPos.x:300", " EndPos.x:390", "mDirection: Right"};

// The larger of the x and y distances decides the axis, and a tie is vertical: 300,500 to 400,400
// moves 100 each way and logs Down, since y fell. A tap is a tie at zero and logs Up. At either
// end of the row the same zone is asked for again instead of wrapping round.
const SwipeCase kSwipes[] = {
    {"SixFirstLeft91AsksForTheFirstAgain", 6, 1, {300, 500}, {209, 500}, kLeft, 1},
    {"SixFirstRight91", 6, 1, {300, 500}, {391, 500}, kRight, 2},
    {"SixFirstRight90StepsNothing", 6, 1, {300, 500}, {390, 500}, kRight90, 0},
    {"SixLastRight91AsksForTheLastAgain", 6, 6, {300, 500}, {391, 510}, kRight, 6},
    {"SixLastLeft91", 6, 6, {300, 500}, {209, 450}, kLeft, 5},
    {"SixLastLeft90StepsNothing", 6, 6, {300, 500}, {210, 500}, kLeft90, 0},
    {"FourFirstLeft91AsksForTheFirstAgain", 4, 1, {300, 500}, {209, 500}, kLeft, 1},
    {"FourFirstRight91", 4, 1, {300, 500}, {391, 500}, kRight, 2},
    {"FourLastRight91AsksForTheLastAgain", 4, 4, {300, 500}, {391, 500}, kRight, 4},
    {"FourLastLeft91", 4, 4, {300, 500}, {209, 500}, kLeft, 3},
    {"FourLastRight90StepsNothing", 4, 4, {300, 500}, {390, 500}, kRight90, 0},
    {"VerticalDownStepsNothing", 6, 3, {300, 500}, {400, 300}, {"mDirection: Down"}, 0},
    {"VerticalUpStepsNothing", 6, 3, {300, 300}, {200, 500}, {"mDirection: Up"}, 0},
    {"DiagonalTieCountsAsVertical", 6, 3, {300, 500}, {400, 400}, {"mDirection: Down"}, 0},
    {"TapIsUp", 6, 3, {300, 500}, {300, 500}, {"mDirection: Up"}, 0},
};

void PrintTo(const SwipeCase& t, std::ostream* out) { *out << t.name; }

class SwipeTable : public SwipeFixture, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTable, StepsTheSelectedZoneAndLogsTheDirection) {
  const SwipeCase& t = GetParam();
  useZoneCount(t.zones);
  startAt(t.from);
  swipe(t.start, t.end);
  EXPECT_EQ(gestureLines(), t.logged);
  if (t.to == 0) {
    EXPECT_EQ(wire(), "");
    EXPECT_EQ(c().Select_button_RX, t.from);
  } else {
    EXPECT_EQ(lines(), (std::vector<std::string>{"?1" + std::to_string(t.to)}));
    EXPECT_EQ(c().Select_button_RX, t.to);
    EXPECT_EQ(app.picture("image_b" + std::to_string(t.to)), "Sprite_true");
  }
  // The request is used up once its query is sent, and a swipe that steps nothing leaves none
  // behind.
  EXPECT_EQ(c().Select_button, 0);
}

INSTANTIATE_TEST_SUITE_P(Swipes, SwipeTable, ::testing::ValuesIn(kSwipes),
                         [](const auto& info) { return std::string(info.param.name); });

using SwipeTest = SwipeFixture;

TEST_F(SwipeTest, APressOffTheSwipeAreaIsLoggedButStepsNothing) {
  startAt(2);
  swipe({300, 500}, {500, 500}, false);
  EXPECT_EQ(gestureLines(),
            (std::vector<std::string>{" StartPos.x:300", " EndPos.x:500", "mDirection: Right"}));
  EXPECT_EQ(wire(), "");
  // A mark from the area without its press does not turn a later press elsewhere into a swipe.
  app.host.pointer("Example_Hand", PointerEvent::Down);
  app.frames(1);
  swipe({300, 500}, {500, 500}, false);
  EXPECT_EQ(wire(), "");
  EXPECT_EQ(c().Select_button_RX, 2);
}

TEST_F(SwipeTest, NeedsFramesOnlyWhileThePointerIsHeld) {
  EXPECT_FALSE(hand().needsFrames());
  // The mark alone already asks for frames, before the input shows the pointer as down.
  app.host.pointer("Example_Hand", PointerEvent::Down);
  EXPECT_TRUE(hand().needsFrames());
  app.host.input().pointerDown = true;
  app.frames(1);
  EXPECT_TRUE(hand().needsFrames());
  app.host.input().pointerUp = true;
  app.frames(1);
  EXPECT_FALSE(hand().needsFrames());
}

TEST_F(SwipeTest, WithoutALinkRepeatedSwipesDoNotAddUp) {
  startAt(2);
  // Without a link the request waits in Select_button and the selected zone stays 2, so both
  // swipes work out 3 rather than 3 and then 4; when the link returns, one query goes out.
  c().Tcp_ck.set(false);
  swipe({300, 500}, {400, 500});
  swipe({300, 500}, {400, 500});
  EXPECT_EQ(c().Select_button, 3);
  EXPECT_EQ(wire(), "");
  c().Tcp_ck.set(true);
  app.frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?13"}));
}

TEST_F(SwipeTest, ThePreviousAndNextControlsStepLikeASwipe) {
  startAt(3);
  ASSERT_EQ(app.host.call("Example_Hand.Right_1"), std::nullopt);
  app.frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?14"}));
  // Counts back from zone 4, just selected, and works one frame later, without the wait that
  // startAt makes for swipes.
  ASSERT_EQ(app.host.call("Example_Hand.Left_1"), std::nullopt);
  app.frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?13"}));
}

struct PanelCase {
  const char* name;
  std::function<void(testing::TestApp&)> open;
  std::function<void(testing::TestApp&)> close;
};

TEST_F(SwipeTest, HeldOffWhileAPanelIsOpenAndForEightTenthsOfASecondAfterItCloses) {
  // The returned lambda keeps the pointer, not the text, so the operation must be a string literal
  // or otherwise outlive the panels.
  auto call = [](const char* operation) {
    return [=](testing::TestApp& a) { ASSERT_EQ(a.host.call(operation), std::nullopt); };
  };
  const PanelCase panels[] = {
      {"zone names",
       [](testing::TestApp& a) { a.controller().min_bt1 = a.controller().min_bt = 1; },
       call("Treble_Bass_FALSE")},
      {"tone", call("Treble_Bass_TRUE"), call("Treble_Bass_FALSE")},
      {"unit names", call("OnButtonPressed01_units.open"), call("修改名稱.close")},
      {"slot names", call("OnButtonPressed01_slots.open"), call("修改名稱.close")},
  };
  for (const auto& panel : panels) {
    SCOPED_TRACE(panel.name);
    startAt(2);
    panel.open(app);
    app.frames(1);
    swipe({300, 500}, {400, 500});
    EXPECT_EQ(wire(), "");
    // A status line re-allows swipes; the open panel still holds them off, linked or not.
    c().Tcp_ck.set(false);
    c().mDirection_ms_ck = true;
    swipe({300, 500}, {400, 500});
    // With no link the wire would stay empty anyway, so this checks that no request was left
    // waiting for the link to return.
    EXPECT_EQ(c().Select_button, 0);
    c().Tcp_ck.set(true);
    c().mDirection_ms_ck = true;
    swipe({300, 500}, {400, 500});
    EXPECT_EQ(wire(), "");
    panel.close(app);
    app.runFor(0.7);
    // At 0.7 s after closing it is still too early; the three frames of this swipe and another
    // 0.15 s pass the 0.8 s mark.
    swipe({300, 500}, {400, 500});
    EXPECT_EQ(wire(), "");
    app.runFor(0.15);
    swipe({300, 500}, {400, 500});
    EXPECT_EQ(lines(), (std::vector<std::string>{"?13"}));
    EXPECT_EQ(gestureLines().back(), "mDirection: Right");
  }
}

}  // namespace
}  // namespace zr

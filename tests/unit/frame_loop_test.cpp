/*
 * Checks the work the controller does once per frame. Each test puts a request or flag on the
 * controller, runs frames on virtual time and then reads the widgets, the store and the lines sent
 * to the unit. Reading the lines also empties them, so a bare wire() discards what the setup sent
 * and a later check sees only newer traffic. Some requests wait for the link or fail, so the tests
 * also check whether a flag is cleared or kept.
 */
#include <gtest/gtest.h>

#include "support/memory_app.hpp"

namespace zr {
namespace {

using FrameLoopTest = testing::LinkedAppTest;

// One row of the numbering table. Item 0 of a picker counts as six zones and item 1 as four; a
// unit's first zone is one more than the sum of the units below it.
struct RelabelCase {
  const char* unit;
  int s1, s2, s3;
  int first;  // 0: nothing is relabelled
  int count;
};

class RelabelTest : public FrameLoopTest, public ::testing::WithParamInterface<RelabelCase> {};

TEST_P(RelabelTest, NumbersTheUnitsZonesAfterTheUnitsBelow) {
  const RelabelCase& t = GetParam();
  // Every zone gets its own name, so a label's text tells which zone number it was given.
  for (int zone = 1; zone <= 18; ++zone)
    store.write("min_bt" + std::string(t.unit) + std::to_string(zone), "N" + std::to_string(zone));
  // A marker text: a button the relabel passes over must still show it.
  for (int k = 1; k <= 6; ++k) app.widget<Label>("Text_b" + std::to_string(k)).setText("old");
  app.widget<Dropdown>("zonepickS1").setItem(t.s1);
  app.widget<Dropdown>("zonepickS2").setItem(t.s2);
  app.widget<Dropdown>("zonepickS3").setItem(t.s3);
  c().machine.set(t.unit);
  c().判斷6或4開關 = 0;
  c().min_bt = 1;
  app.frames(1);
  // The request is used up even when no row of the table fits, so it does not come back on each
  // frame.
  EXPECT_EQ(c().min_bt, 0);
  for (int k = 1; k <= 6; ++k) {
    // With four zones, buttons 5 and 6 keep their old text.
    const bool labelled = t.first != 0 && k <= t.count;
    const std::string expected = labelled ? "N" + std::to_string(t.first + k - 1) : "old";
    EXPECT_EQ(app.text("Text_b" + std::to_string(k)), expected) << k;
    if (labelled) {
      EXPECT_EQ(app.text("Text_b" + std::to_string(k) + "_3"), expected);
    }
  }
  EXPECT_EQ(c().判斷6或4開關, t.first ? t.count : 0);
  if (t.first) {
    EXPECT_EQ(app.text("顯示6或4text"), t.count == 6 ? "6 ZONES" : "4 ZONES");
  }
}

// Unit 3 with items 1, 0, 1 has 4 + 6 zones below it, so it starts at 11, and its own item 1 gives
// it four: 11 to 14. For unit 1, item 2 also gives four zones.
INSTANTIATE_TEST_SUITE_P(
    EveryRowOfTheTable, RelabelTest,
    ::testing::Values(RelabelCase{"1", 0, 0, 0, 1, 6}, RelabelCase{"1", 1, 0, 0, 1, 4},
                      RelabelCase{"1", 2, 0, 0, 1, 4}, RelabelCase{"2", 0, 0, 0, 7, 6},
                      RelabelCase{"2", 1, 0, 0, 5, 6}, RelabelCase{"2", 0, 1, 0, 7, 4},
                      RelabelCase{"2", 1, 1, 0, 5, 4}, RelabelCase{"3", 0, 0, 0, 13, 6},
                      RelabelCase{"3", 1, 0, 0, 11, 6}, RelabelCase{"3", 0, 1, 0, 11, 6},
                      RelabelCase{"3", 1, 1, 0, 9, 6}, RelabelCase{"3", 0, 0, 1, 13, 4},
                      RelabelCase{"3", 1, 0, 1, 11, 4}, RelabelCase{"3", 0, 1, 1, 11, 4},
                      RelabelCase{"3", 1, 1, 1, 9, 4},
                      // Lower units holding neither choice, or no unit.
                      RelabelCase{"2", 2, 0, 0, 0, 0}, RelabelCase{"3", 0, 2, 0, 0, 0},
                      RelabelCase{"4", 0, 0, 0, 0, 0}),
    [](const auto& info) {
      // The unit and its three items make each test name unique, as GoogleTest requires:
      // Unit3_Items101.
      const RelabelCase& t = info.param;
      return "Unit" + std::string(t.unit) + "_Items" + std::to_string(t.s1) + std::to_string(t.s2) +
             std::to_string(t.s3);
    });

TEST_F(FrameLoopTest, ARelabelWaitsForALinkAndDefaultsToZoneNumbers) {
  c().Tcp_ck.set(false);
  c().machine.set("2");
  c().min_bt = 1;
  c().min_bt1 = 1;
  app.frames(3);
  // Three frames without a link change nothing, and both requests stay pending.
  EXPECT_EQ(app.text("Text_b1"), "ZONE1");
  EXPECT_FALSE(app.widget<Panel>("p3").shown());
  c().Tcp_ck.set(true);
  app.frames(1);
  // No names are stored here, so the labels fall back to numbers: unit 2 after six zones runs from
  // 7 to 12.
  EXPECT_EQ(app.text("Text_b1"), "ZONE7");
  EXPECT_EQ(app.text("Text_b6_3"), "ZONE12");
  EXPECT_TRUE(app.widget<Panel>("p3").shown());
  EXPECT_EQ(c().min_bt1, 0);
}

TEST_F(FrameLoopTest, TheVolumeFloorLiftsTheSliderToFourAndThatMoveIsSent) {
  // With this flag off the move to 2 sends nothing, so the line checked below can only come from
  // the frame's own lift to 4.
  c().音量鎖 = false;
  app.widget<Slider>("Slider1").setValue(2);
  c().音量鎖 = true;
  EXPECT_EQ(wire(), "");
  app.frames(1);
  EXPECT_EQ(app.widget<Slider>("Slider1").value(), 4);
  // Position 4 on the slider goes out as volume 00.
  EXPECT_EQ(lines(), (std::vector<std::string>{"<11VO00"}));
  app.frames(2);
  EXPECT_EQ(wire(), "");
}

TEST_F(FrameLoopTest, APanelKeepsSwipesOff) {
  c().Treble_Bass_TRUE();
  // Setting the flag by hand shows that the frame itself turns it off while the panel is open.
  c().mDirection_ms_ck = true;
  app.frames(1);
  EXPECT_FALSE(c().mDirection_ms_ck);
  c().Treble_Bass_FALSE();
  app.runFor(0.85);
  EXPECT_TRUE(c().mDirection_ms_ck);
}

TEST_F(FrameLoopTest, TheQuitStepStoresTheAddressAndEndsTheApp) {
  // Another address than scene start's, which its own save has already stored.
  c().IP_CK.set("127.0.50.77");
  // One frame must do all of it: store the address, log and ask the host to quit.
  c().自動尋找成功開啟 = true;
  app.frames(1);
  EXPECT_TRUE(app.host.quitRequested());
  EXPECT_EQ(store.saved().at("IP_CK"), "127.0.50.77");
  EXPECT_TRUE(app.logged("準備關閉程式"));
}

TEST_F(FrameLoopTest, TheSearchDisplayFollowsTheSearchFlags) {
  c().進入自動連線.set(true);
  c().自動連線顯示文字執行.set(true);
  c().AATCP.set("127.0.50.42");
  app.frames(1);
  EXPECT_FALSE(app.widget<Button>("自動連線連線按鈕").interactable());
  EXPECT_FALSE(app.widget<InputField>("手動連線輸入視窗").interactable());
  EXPECT_TRUE(app.widget<Panel>("齒輪開始動畫").shown());
  EXPECT_FALSE(app.widget<Panel>("齒輪停止動畫").shown());
  EXPECT_EQ(app.text("載入中的IP顯示"), "Loading IP: 127.0.50.42");
  // The test clears only this flag and leaves the text flag set, so the controls must follow this
  // one.
  c().進入自動連線.set(false);
  app.frames(1);
  EXPECT_TRUE(app.widget<Button>("自動連線連線按鈕").interactable());
  EXPECT_TRUE(app.widget<Panel>("齒輪停止動畫").shown());
}

TEST_F(FrameLoopTest, TheDecrementStepsCountTheProbedAddressDown) {
  c().AATCP.set("10");
  // Both steps run in one frame, in slot order, each on the other's result: 10 becomes 9 for slot
  // 1, then 8 for slot 3.
  c().toggle_button_IP1_save01 = true;
  c().toggle_button_IP3_save03 = true;
  app.frames(1);
  EXPECT_EQ(c().AATCP.get(), "8");
  EXPECT_EQ(store.saved().at("ATIP001"), "9");
  EXPECT_EQ(store.saved().at("ATIP003"), "8");
  // Slot 1 clears its request only after its save: a bad number fails on every frame.
  c().AATCP.set("127.0.50.1");
  c().toggle_button_IP1_save01 = true;
  app.frames(2);
  EXPECT_TRUE(c().toggle_button_IP1_save01);
}

TEST_F(FrameLoopTest, PartyButtonTwiceSwitchesOnWithThreeUnitLinesThenOff) {
  // Gives zone 3 a source and volume of its own, which the party lines must repeat for the whole
  // unit as <10.
  network.chain(kDevice).apply("<13PR01");
  network.chain(kDevice).apply("<13CH04");
  network.chain(kDevice).apply("<13VO12");
  c().b3_button();
  app.frames(1);
  wire();
  c().b10_button();
  app.frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?13"}));
  EXPECT_EQ(store.saved().at("partymode_ck01"), "1");
  EXPECT_TRUE(c().parymode);
  EXPECT_EQ(app.picture("image_b10"), "image_b10_on");
  // The three lines wait for the answer to ?13, so they are not there after the first frame.
  app.runFor(0.25);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<10PR01", "<10CH04", "<10VO12"}));
  c().b10_button();
  app.frames(1);
  EXPECT_EQ(wire(), "");
  EXPECT_EQ(store.saved().at("partymode_ck01"), "0");
  EXPECT_FALSE(c().parymode);
  EXPECT_EQ(app.picture("image_b10"), "image_b10_off");
}

// The cache still holds another unit's zone; the lines follow the unit's own answer.
TEST_F(FrameLoopTest, PartyRestoreSendsTheSourceAndVolumeTheUnitReportsAfterItsRefresh) {
  network.chain(kDevice).apply("<21CH03");
  network.chain(kDevice).apply("<21VO15");
  store.write("partymode_ck02", "1");
  c().machine.set("2");
  // Stale values on purpose: were they used, the lines would carry 05 and 20 instead of the unit's
  // 03 and 15.
  c().read_CH.set("05");
  c().read_V0.set("20");
  c().partymode_ckck3f_play();
  app.frames(1);
  EXPECT_TRUE(c().parymode);
  EXPECT_FALSE(c().parymode_CK);
  EXPECT_EQ(app.picture("image_b10"), "image_b10_on");
  EXPECT_TRUE(app.logged("partymode_ck=0"));
  app.runFor(0.3);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?21", "?21", "<20CH03", "<20VO15"}));
}

}  // namespace
}  // namespace zr

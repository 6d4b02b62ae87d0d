/*
 * Follows a zone's status answer from the selection to the widgets of the main screen, and checks
 * which lines go back to the device. Selecting a zone sends its query in the next frame; about a
 * tenth of a second later the answer is applied to pictures, texts and sliders. Slider moves send
 * nothing until 音量鎖 is true again, so applying a status is not echoed as commands. Reading wire()
 * or lines() uses up the traffic, so each check covers what was sent since the last read.
 */
#include <gtest/gtest.h>

#include "support/memory_app.hpp"

namespace zr {
namespace {

class StatusTest : public testing::MemoryAppTest {
 protected:
  void SetUp() override {
    withDevice();
    load();
    app.runFor(0.7);  // zone 1 selected, its status applied, the slider lock open again
    wire();
  }
  sim::AmpChain& device() { return network.chain(kDevice); }
  Slider& slider(const char* name) { return app.widget<Slider>(name); }
};

TEST_F(StatusTest, TheRoadOfOneRequest) {
  for (const char* line :
       {"<13PR01", "<13MU01", "<13VO12", "<13TR11", "<13BS03", "<13BL15", "<13CH05"})
    device().apply(line);
  c().b3_button();
  EXPECT_EQ(wire(), "");
  app.frames(1);
  EXPECT_EQ(wire(), std::string("\x3F\x31\x33\x0A\x0D\x0A"));
  EXPECT_EQ(app.picture("image_b3"), "Sprite_true");
  EXPECT_EQ(app.picture("image_b11"), "Sprite_true");
  EXPECT_EQ(app.text("Text_b11"), "ZONE3");
  EXPECT_EQ(app.widget<Label>("Text_b11").colour(), colours::kHighlight);
  EXPECT_EQ(app.widget<Label>("Text_b3").colour(), colours::kWhite);
  EXPECT_EQ(app.widget<Label>("Text_b1").colour(), colours::kBlack);
  EXPECT_EQ(c().BT01_Data, "3");

  app.runFor(0.1);
  EXPECT_EQ(app.picture("POWER_BUTTON_Image"), "POWER_ON_1");
  EXPECT_EQ(app.picture("Mute_BUTTON_Image"), "Mute_OFF_1");
  EXPECT_TRUE(app.widget<Button>("TT_MUTE_button").interactable());
  EXPECT_TRUE(slider("Slider1").enabled());
  EXPECT_EQ(slider("Slider1").value(), 12);
  EXPECT_EQ(app.text("VO_CK_TEXT"), "12");
  EXPECT_EQ(app.picture("VO_CK_image_ALL"), "img/bg_led_on_9");
  EXPECT_EQ(slider("Slider_BALANCE").value(), 15);
  EXPECT_EQ(slider("Slider_TREBLE").value(), 11);
  EXPECT_EQ(slider("Slider_BASS").value(), 3);
  EXPECT_EQ(app.picture("image_CH5"), "CH_true");
  EXPECT_EQ(app.picture("image_CH1"), "CH_false");
  EXPECT_EQ(app.text("CH_text"), "5");
  EXPECT_EQ(app.text("CH_text1"), "Source5");
  EXPECT_EQ(wire(), "");  // none of those moves went back to the device

  // This move is dropped, not queued: once the lock reopens, lines() below holds the moves to 25
  // and 7 but nothing for 20.
  slider("Slider1").setValue(20);
  EXPECT_EQ(wire(), "");  // still locked
  app.runFor(0.55);
  slider("Slider1").setValue(25);
  slider("Slider_TREBLE").setValue(7);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<13VO25", "<13TR07"}));
  EXPECT_EQ(c().read_V0.get(), "25");
  EXPECT_EQ(c().read_TR.get(), "07");
}

TEST_F(StatusTest, ALowVolumeRestsTheSliderAtFourAndSendsNothing) {
  device().apply("<11PR01");
  device().apply("<11MU01");
  device().apply("<11VO03");
  c().b1_button();
  app.runFor(0.15);
  EXPECT_EQ(slider("Slider1").value(), 4);
  EXPECT_EQ(app.text("VO_CK_TEXT"), "0");
  EXPECT_EQ(app.picture("VO_CK_image_ALL"), "img/bg_led_off");
  EXPECT_EQ(c().read_V0.get(), "00");
  EXPECT_EQ(app.picture("Mute_BUTTON_Image"), "Mute_OFF_1");
  EXPECT_EQ(lines(), (std::vector<std::string>{"?11"}));
}

TEST_F(StatusTest, AnUnknownSourceChangesNoPictureButIsLogged) {
  app.widget<Image>("image_CH2").setPicture("CH_true");
  c().b1_button();
  app.frames(1);
  // Read in pairs after "#>", 11 is the unit and zone, 10 the volume and the last pair, 07, the
  // source. It is sent after the query's frame, so it is in the cache when the status is applied.
  network.sendToClients(kDevice, "#>11000100001007071007\r\n");
  app.runFor(0.15);
  EXPECT_EQ(app.picture("image_CH2"), "CH_true");
  EXPECT_TRUE(app.logged("read_CH:07"));
}

TEST_F(StatusTest, WithoutTheSourceFlagTheSourceWidgetsStayAsTheyWere) {
  // The log reaches back to scene start, so a plain search could find an older line; comparing
  // counts shows whether this call added one.
  const auto count = [this] {
    const auto& all = app.logLines();
    return std::count(all.begin(), all.end(), "read_CH:01");
  };
  const auto before = count();
  c().P2_vo_ck = false;
  c().analysis();
  EXPECT_EQ(count(), before);
  EXPECT_EQ(app.picture("image_CH1"), "CH_true");  // from the selection at start
}

TEST_F(StatusTest, TwoSelectionsAFewFramesApartReopenTheLockHalfASecondAfterTheFirst) {
  c().b2_button();
  app.frames(1);
  const double t0 = clock.now();
  app.runFor(0.12);
  EXPECT_FALSE(c().音量鎖);
  c().b4_button();
  // Both waits are measured from t0, so the checks fall at about 0.42 s and 0.62 s. The second
  // selection, at about 0.12 s, does not start the half second anew.
  app.runFor(0.3 - (clock.now() - t0) + 0.12);
  EXPECT_FALSE(c().音量鎖);
  app.runFor(0.6 - (clock.now() - t0) + 0.02);
  EXPECT_TRUE(c().音量鎖);
}

TEST_F(StatusTest, AMalformedStatusEndsTheApplicationButTheLockStillReopens) {
  c().b1_button();
  app.frames(1);
  // In pairs this is 11, 00, 01, 00, 00, 12, AB, CD, EF and so on. The volume 12 reaches its
  // slider before the balance EF fails to parse, and the lock reopens in its own time although the
  // analysis ended early.
  network.sendToClients(kDevice, "#>110001000012ABCDEFGHIJ\r\n");
  app.runFor(0.12);
  EXPECT_EQ(c().read_BL.get(), "EF");
  EXPECT_TRUE(app.logged("analysis: not a decimal integer: \"EF\""));
  EXPECT_EQ(app.widget<Slider>("Slider1").value(), 12);
  EXPECT_FALSE(c().音量鎖);
  app.runFor(0.5);
  EXPECT_TRUE(c().音量鎖);
  wire();
  slider("Slider_BASS").setValue(9);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<11BS09"}));
}

TEST_F(StatusTest, PartyModeOnSendsPowerSourceAndVolumeToTheWholeUnitInOrder) {
  // The answer of zone 1 supplies the values; the lines then go to zone 0, which addresses the
  // whole unit.
  for (const char* line : {"<21PR01", "<21CH04", "<21VO12"}) device().apply(line);
  c().machine.set("2");
  c().b10_button();
  app.frames(1);
  app.runFor(0.25);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?21", "<20PR01", "<20CH04", "<20VO12"}));
}

TEST_F(StatusTest, PartyModeWithoutASourceSendsOnlyThePowerLine) {
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  // One character is too short for a source. The power 00 from the short answer below is sent
  // first, and the missing source then stops the lines after it.
  c().read_CH.set("0");
  c().b10_button();
  app.frames(1);
  // The answer ends before the source: the cache keeps no second character.
  network.sendToClients(kDevice, "#>11000000\r\n");
  app.runFor(0.25);
  EXPECT_TRUE(app.logged("analysis1: no source in the status yet: \"0\""));
  EXPECT_EQ(lines(), (std::vector<std::string>{"?11", "<10PR00"}));
  EXPECT_FALSE(app.widget<Button>("TT_Source").interactable());
}

TEST_F(StatusTest, PartyModeOnWithoutAnAnswerSendsNothingToTheUnit) {
  // The cache still holds the status applied in SetUp, yet no line is built from it, because this
  // query got no answer. The mode itself stays on and is stored.
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Silent);
  c().b10_button();
  app.frames(1);
  app.runFor(0.25);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?11"}));
  EXPECT_TRUE(app.logged("analysis1: no answer to ?11 yet; nothing done"));
  EXPECT_EQ(app.told,
            (std::vector<std::string>{
                "Party mode not sent to the zones: no answer from MASTER at 127.0.50.1"}));
  EXPECT_TRUE(c().parymode);
  EXPECT_EQ(store.saved().at("partymode_ck01"), "1");
}

}  // namespace
}  // namespace zr

/*
 * Drives the tone and source panels of the main screen against an in-memory device and checks what
 * they show, what they send and when swipes work again. A test opens a panel through the
 * controller, then moves a slider, picks a source or asks for a status, and runs the app's frames
 * so that timers and answers take effect. The controller's read_ values link the two sides: a
 * status or a pick sets them, and an opening source panel takes its highlight from them.
 */
#include <gtest/gtest.h>

#include "support/audio_app.hpp"

namespace zr {
namespace {

class PanelsTest : public testing::AudioAppTest {
 protected:
  bool shown(const char* panel) { return app.widget<Panel>(panel).shown(); }
  // Reads six numbered widgets, with the number between prefix and suffix, as in source1_1. Input
  // fields are read directly, anything else through app.text().
  std::vector<std::string> texts(const std::string& prefix, const std::string& suffix = "") {
    std::vector<std::string> result;
    for (int n = 1; n <= 6; ++n) {
      const std::string name = prefix + std::to_string(n) + suffix;
      Widget* widget = app.host.scene()->widgets().find(name);
      if (auto* field = dynamic_cast<InputField*>(widget))
        result.push_back(field->text());
      else
        result.push_back(app.text(name));
    }
    return result;
  }
  std::vector<std::string> highlight() {
    std::vector<std::string> result;
    for (int n = 1; n <= 6; ++n) result.push_back(app.picture("image_CH" + std::to_string(n)));
    return result;
  }
  // `source` counts from 1 and must lie between 1 and 6: onlyOn(3) sets the third entry, at index
  // 2.
  static std::vector<std::string> onlyOn(int source) {
    std::vector<std::string> result(6, "CH_false");
    result[source - 1] = "CH_true";
    return result;
  }
};

TEST_F(PanelsTest, AnOpenPanelHoldsSwipesOffAndClosingReleasesThem08sLater) {
  // Both panels share one closing method and one swipe lock, so the second round also shows that
  // the first left nothing held.
  for (auto open : {&control_v1::Treble_Bass_TRUE, &control_v1::Treble1_Bass_TRUE}) {
    (c().*open)();
    EXPECT_TRUE(c().P_ck);
    EXPECT_FALSE(c().mDirection_ms_ck);
    c().touch_STAR();
    app.frames(1);
    EXPECT_FALSE(c().mDirection_ms_ck) << "the frame loop holds swipes off while a panel is open";
    c().Treble_Bass_FALSE();
    EXPECT_FALSE(c().P_ck);
    EXPECT_FALSE(c().P2_vo_ck);
    // The checks stand on both sides of the 0.8 s delay: swipes are still off at 0.75 s and back
    // on at 0.85 s.
    app.runFor(0.75);
    EXPECT_FALSE(c().mDirection_ms_ck);
    app.runFor(0.1);
    EXPECT_TRUE(c().mDirection_ms_ck);
  }
}

TEST_F(PanelsTest, ClosingHidesEveryPopUp) {
  c().Treble_Bass_TRUE();
  c().Treble1_Bass_TRUE();
  // These two are shown directly, without an opening method, and closing has to hide them all the
  // same.
  app.widget<Panel>("p3").setShown(true);
  app.widget<Panel>("P3mobileIP").setShown(true);
  EXPECT_TRUE(shown("p1"));
  EXPECT_TRUE(shown("p2"));
  EXPECT_TRUE(c().P2_vo_ck);
  c().Treble_Bass_FALSE();
  for (const char* panel : {"p1", "p2", "p3", "P3mobileIP"}) EXPECT_FALSE(shown(panel)) << panel;
}

TEST_F(PanelsTest, TheTonePanelSendsNothingWithinHalfASecondOfAStatus) {
  c().Treble_Bass_TRUE();
  c().b2_button();
  app.runFor(0.15);
  // Called only to take what the button has sent, so that the next check sees just what the slider
  // causes.
  wire();
  slider("Slider_BASS").setValue(3);
  EXPECT_EQ(wire(), "");
  EXPECT_EQ(c().read_BS.get(), "07");
  // About 0.65 s have now passed since the status was asked for, so the next change is sent and
  // stored, while the earlier one did neither.
  app.runFor(0.5);
  slider("Slider_BASS").setValue(2);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<12BS02"}));
  EXPECT_EQ(c().read_BS.get(), "02");
}

TEST_F(PanelsTest, TheSourcePanelUsesLowerCaseDefaultsAndTheStatusUpperCase) {
  // The device and the app's own value are both set to source 3, so the highlight stays right when
  // the status arrives later.
  device().apply("<11CH03");
  c().read_CH.set("03");
  c().Treble1_Bass_TRUE();
  EXPECT_EQ(texts("source"), (std::vector<std::string>{"source1", "source2", "source3", "source4",
                                                       "source5", "source6"}));
  EXPECT_EQ(texts("mainInputField_"), texts("source"));
  EXPECT_EQ(texts("source", "_1"), texts("source")) << "the typed names follow their fields";
  EXPECT_EQ(highlight(), onlyOn(3));
  EXPECT_EQ(app.text("CH_text"), "03");
  EXPECT_EQ(app.text("CH_text1"), "source3");

  c().b1_button();
  app.runFor(0.15);
  EXPECT_EQ(texts("source"), (std::vector<std::string>{"Source1", "Source2", "Source3", "Source4",
                                                       "Source5", "Source6"}));
  EXPECT_EQ(texts("mainInputField_"), texts("source"));
  // The status writes the source as a plain number, where opening the panel showed the stored two
  // digits, 03.
  EXPECT_EQ(app.text("CH_text"), "3");
  EXPECT_EQ(app.text("CH_text1"), "Source3");
}

TEST_F(PanelsTest, PickingASourceHighlightsItAndShowsItsTypedName) {
  c().Treble1_Bass_TRUE();
  // The name is only in the field, not in the store, so the label must take its text from there.
  app.widget<InputField>("mainInputField_4").setText("黑膠 Turntable");
  c().source4_1_CK();
  EXPECT_EQ(highlight(), onlyOn(4));
  EXPECT_EQ(c().read_CH.get(), "04");
  EXPECT_EQ(app.text("CH_text"), "04");
  EXPECT_EQ(app.text("CH_text1"), "黑膠 Turntable");
  EXPECT_EQ(lines(), (std::vector<std::string>{"<11CH04"}));
  EXPECT_TRUE(app.logged("<11CH04\n\r"));
}

// The device never heard of the pick, so the panel goes on showing the source it has.
TEST_F(PanelsTest, APickWithoutALinkChangesNeitherTheHighlightNorTheTexts) {
  c().Treble1_Bass_TRUE();
  network.dropLinks(kDevice);
  // The frames let the app notice the dropped link before the pick, which then fails as a write to
  // a closed link.
  app.frames(2);
  EXPECT_EQ(app.host.call("source5_1_CK"), "cannot write to a closed link");
  EXPECT_EQ(highlight(), onlyOn(1));
  EXPECT_EQ(c().read_CH.get(), "01");
  EXPECT_EQ(app.text("CH_text"), "01");
  EXPECT_FALSE(app.logged("<11CH05\n\r"));
}

TEST_F(PanelsTest, ASourceOutsideOneToSixOrNotANumberHighlightsNothing) {
  // The first picture is switched off by hand, so a highlight found below can only come from
  // opening the panel.
  app.widget<Image>("image_CH1").setPicture("CH_false");
  // The nearest values outside the range on either side; 07 is read as the decimal number 7.
  for (const char* source : {"0", "07"}) {
    c().read_CH.set(source);
    c().Treble1_Bass_TRUE();
    EXPECT_EQ(highlight(), std::vector<std::string>(6, "CH_false")) << source;
  }
  c().read_CH.set("x1");
  // The error stops the highlight but not the panel: it stays open with its default names, and no
  // picture is switched on.
  EXPECT_EQ(app.host.call("Treble1_Bass_TRUE"), "not a decimal integer: \"x1\"");
  EXPECT_TRUE(shown("p2"));
  EXPECT_EQ(texts("source")[0], "source1");
  EXPECT_EQ(highlight(), std::vector<std::string>(6, "CH_false"));
}

}  // namespace
}  // namespace zr

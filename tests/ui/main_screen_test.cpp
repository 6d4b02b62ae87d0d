#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QWheelEvent>
#include <algorithm>

#include "app_window.hpp"
#include "recording_relay.hpp"
#include "sim/amp_server.hpp"
#include "support/recording_amplifiers.hpp"

namespace zr::ui {
namespace {

using testing::kStartUp;

class MainScreenTest : public AppWindowTest {
 protected:
  // A zone's status has been applied (the slider lock closed for it) and the lock has reopened.
  bool statusShown(const char* power) {
    const bool applied = waitFor([&] {
      return onMainScreen() && controller().read_Connection.get() == "#" && !controller().音量鎖;
    });
    return applied &&
           waitFor([&] { return controller().音量鎖 && picture("POWER_BUTTON_Image") == power; });
  }
};

TEST_F(MainScreenTest, ZoneThreeThenVolumeDragGoOnTheWireAndShow) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.11"}));
  amp.server().apply("127.0.40.11", "<13PR01");
  amp.server().apply("127.0.40.11", "<13VO12");
  testing::RecordingRelay relay("127.0.40.10", "127.0.40.11", 8080);
  open("127.0.40.10", {{"min_bt13", "客廳"}, {"min_bt14", "書房"}});

  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  ASSERT_EQ(relay.sent(), kStartUp);
  EXPECT_FALSE(item("Slider1")->isEnabled());
  EXPECT_TRUE(item("image_b5")->isVisible());
  EXPECT_TRUE(item("image_b6")->isVisible());

  click("b3_button");
  ASSERT_TRUE(statusShown("POWER_ON_1"));
  EXPECT_TRUE(widget<Slider>("Slider1").enabled());
  EXPECT_EQ(relay.sent(), kStartUp + "?13\n\r\n");
  EXPECT_EQ(source("POWER_BUTTON_Image"), kArt + "POWER_ON_1.svg");
  EXPECT_EQ(source("image_b3"), kArt + "Sprite_true.svg");
  for (const char* other : {"image_b1", "image_b2", "image_b4", "image_b5", "image_b6"})
    EXPECT_EQ(source(other), kArt + "Sprite_false.svg") << other;
  EXPECT_EQ(source("image_b11"), kArt + "Sprite_true.svg");
  EXPECT_EQ(text("Text_b11"), QStringLiteral("客廳"));
  EXPECT_EQ(colour("Text_b11").name(), QStringLiteral("#a8ed00"));
  EXPECT_EQ(colour("Text_b3"), QColor(Qt::white));
  EXPECT_TRUE(item("Slider1")->isEnabled());
  EXPECT_EQ(item("Slider1")->property("value").toDouble(), 12.0);
  EXPECT_EQ(text("VO_CK_TEXT"), QStringLiteral("12"));
  EXPECT_EQ(source("VO_CK_image_ALL"), kArt + "img/bg_led_on_9.svg");

  drag("Slider1", 12, 25);
  ASSERT_TRUE(waitFor([&] { return relay.sent().size() > kStartUp.size() + 6; }));
  ASSERT_TRUE(waitFor([&] { return amp.server().zone("127.0.40.11", '1', 3).volume == "25"; }));
  EXPECT_EQ(relay.sent(), kStartUp + "?13\n\r\n<13VO25\n\r\n");
  EXPECT_EQ(widget<Slider>("Slider1").value(), 25.0);
  EXPECT_EQ(item("Slider1")->property("value").toDouble(), 25.0);
  EXPECT_EQ(text("VO_CK_TEXT"), QStringLiteral("25"));
  EXPECT_EQ(source("VO_CK_image_ALL"), kArt + "img/bg_led_on_21.svg");

  const QImage shot = window_->grabWindow();
  EXPECT_EQ(shot.size(), QSize(390, 844) * window_->devicePixelRatio());
  EXPECT_TRUE(shot.save(QStringLiteral(ZR_SCREENSHOT_PATH)));
}

// The frame a press asks for runs once the screen's handlers for it are done, before the press
// has returned to the event loop: its zone query has been written by then.
TEST_F(MainScreenTest, AZonePressRunsItsFrameBeforeReturningToTheEventLoop) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.81"}));
  testing::RecordingRelay relay("127.0.40.80", "127.0.40.81", 8080);
  open("127.0.40.80", {});
  ASSERT_TRUE(statusShown("POWER_OFF_1"));

  // As a click, a key or a screen reader presses it, without a turn of the event loop after.
  ASSERT_TRUE(QMetaObject::invokeMethod(item("b4_button"), "activate"));
  EXPECT_EQ(picture("image_b4"), "Sprite_true");
  EXPECT_EQ(controller().Select_button, 0);
  ASSERT_TRUE(waitFor([&] { return relay.sent() == kStartUp + "?14\n\r\n"; })) << relay.sent();
}

// A status that switches the zone off mid-drag disables the slider: the rest of the drag sends
// no volume line.
TEST_F(MainScreenTest, AVolumeDragStopsSendingOnceAStatusSwitchesTheZoneOff) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.31"}));
  amp.server().apply("127.0.40.31", "<13PR01");
  amp.server().apply("127.0.40.31", "<13VO12");
  testing::RecordingRelay relay("127.0.40.30", "127.0.40.31", 8080);
  open("127.0.40.30");
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  click("b3_button");
  ASSERT_TRUE(statusShown("POWER_ON_1"));

  QTest::mousePress(window_, Qt::LeftButton, {}, sliderPoint("Slider1", 12));
  QTest::mouseMove(window_, sliderPoint("Slider1", 16));
  ASSERT_TRUE(waitFor([&] { return amp.server().zone("127.0.40.31", '1', 3).volume == "16"; }));
  amp.server().apply("127.0.40.31", "<13PR00");
  ASSERT_EQ(app_->host().call(kControllerName + std::string(".b3_button")), std::nullopt);
  // Past the slider lock's 0.5 s too, so only the disabled slider keeps the drag quiet.
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  ASSERT_FALSE(widget<Slider>("Slider1").enabled());
  QTest::mouseMove(window_, sliderPoint("Slider1", 20));
  QTest::mouseMove(window_, sliderPoint("Slider1", 24));
  QTest::mouseRelease(window_, Qt::LeftButton, {}, sliderPoint("Slider1", 24));
  // Lines keep their order on the link: once this query is in, any volume line would be too.
  const auto queried = amp.server().received("127.0.40.31").size();
  ASSERT_EQ(app_->host().call(kControllerName + std::string(".b3_button")), std::nullopt);
  ASSERT_TRUE(waitFor([&] { return amp.server().received("127.0.40.31").size() > queried; }));
  const auto received = amp.server().received("127.0.40.31");
  EXPECT_EQ(std::count_if(received.begin(), received.end(),
                          [](const std::string& line) { return line.starts_with("<13VO"); }),
            std::count(received.begin(), received.end(), "<13VO16"))
      << ::testing::PrintToString(received);
  EXPECT_EQ(received.back(), "?13");
}

// Another zone is selected while the volume slider is dragged (a second finger, a key): the drag
// ends there. Zone 2 keeps its level, the slider shows it, and the screen says why.
TEST_F(MainScreenTest, AVolumeDragEndsWhenTheZoneChangesUnderIt) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.95"}));
  amp.server().apply("127.0.40.95", "<10PR01");
  amp.server().apply("127.0.40.95", "<11VO12");
  amp.server().apply("127.0.40.95", "<12VO08");
  open("127.0.40.95");
  ASSERT_TRUE(statusShown("POWER_ON_1"));

  QTest::mousePress(window_, Qt::LeftButton, {}, sliderPoint("Slider1", 12));
  QTest::mouseMove(window_, sliderPoint("Slider1", 16));
  ASSERT_TRUE(waitFor([&] { return amp.server().zone("127.0.40.95", '1', 1).volume == "16"; }));
  app_->bridge().call(QStringLiteral("b2_button"));
  // Past the slider lock's 0.5 s too, so only the drag's own end keeps it quiet.
  ASSERT_TRUE(statusShown("POWER_ON_1"));
  ASSERT_EQ(widget<Slider>("Slider1").value(), 8.0);
  QTest::mouseMove(window_, sliderPoint("Slider1", 20));
  QTest::mouseMove(window_, sliderPoint("Slider1", 24));
  QTest::mouseRelease(window_, Qt::LeftButton, {}, sliderPoint("Slider1", 24));
  ASSERT_TRUE(waitFor([&] {
    return text(QStringLiteral("actionNoticeText")) ==
           QStringLiteral("Not sent: the zone changed during the drag");
  }));
  EXPECT_EQ(item("Slider1")->property("value").toDouble(), 8.0);
  EXPECT_EQ(text("VO_CK_TEXT"), QStringLiteral("8"));
  // Lines keep their order on the link: once this query is in, any volume line would be too.
  const auto queried = amp.server().received("127.0.40.95").size();
  ASSERT_EQ(app_->host().call(kControllerName + std::string(".b2_button")), std::nullopt);
  ASSERT_TRUE(waitFor([&] { return amp.server().received("127.0.40.95").size() > queried; }));
  EXPECT_EQ(amp.server().zone("127.0.40.95", '1', 2).volume, "08");
  EXPECT_EQ(amp.server().zone("127.0.40.95", '1', 1).volume, "16");

  // A new drag, once that status is shown, is the shown zone's.
  ASSERT_TRUE(waitFor(
      [&] { return !app_->host().pending("analysis") && !app_->host().pending("恢復開鎖狀態"); }));
  drag("Slider1", 8, 14);
  EXPECT_TRUE(waitFor([&] { return amp.server().zone("127.0.40.95", '1', 2).volume == "14"; }));
}

// The volume slider sits in the scrolling screen: a sideways drag that wanders up and down stays
// the slider's, a swipe up that starts on it scrolls the screen, and a click on the groove asks
// for the level there.
TEST_F(MainScreenTest, TheVolumeSliderAndTheScreenItScrollsInShareThePointer) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.36"}));
  amp.server().apply("127.0.40.36", "<13PR01");
  amp.server().apply("127.0.40.36", "<13VO12");
  testing::RecordingRelay relay("127.0.40.35", "127.0.40.36", 8080);
  open("127.0.40.35");
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  click("b3_button");
  ASSERT_TRUE(statusShown("POWER_ON_1"));
  const auto volume = [&] { return amp.server().zone("127.0.40.36", '1', 3).volume; };
  QQuickItem* screen = scrolling(item("Slider1"));
  ASSERT_EQ(screen->property("contentY").toDouble(), 0.0);

  const QPoint wander(0, 60);
  QTest::mousePress(window_, Qt::LeftButton, {}, sliderPoint("Slider1", 12));
  QTest::mouseMove(window_, sliderPoint("Slider1", 16));
  for (int step = 1; step <= 6; ++step)
    QTest::mouseMove(window_, sliderPoint("Slider1", 16) + wander * step / 6);
  QTest::mouseMove(window_, sliderPoint("Slider1", 18) + wander);
  QTest::mouseMove(window_, sliderPoint("Slider1", 20) - wander);
  QTest::mouseRelease(window_, Qt::LeftButton, {}, sliderPoint("Slider1", 20) - wander);
  ASSERT_TRUE(waitFor([&] { return volume() == "20"; }));
  EXPECT_EQ(screen->property("contentY").toDouble(), 0.0);

  const QPoint start = sliderPoint("Slider1", 20);
  QTest::mousePress(window_, Qt::LeftButton, {}, start);
  for (int up = 10; up <= 200; up += 10) QTest::mouseMove(window_, start - QPoint(0, up));
  QTest::mouseRelease(window_, Qt::LeftButton, {}, start - QPoint(0, 200));
  EXPECT_TRUE(waitFor([&] { return screen->property("contentY").toDouble() > 100; }));
  EXPECT_EQ(item("Slider1")->property("value").toDouble(), 20.0);

  ASSERT_TRUE(waitFor([&] { return !screen->property("moving").toBool(); }));
  screen->setProperty("contentY", 0.0);
  QTest::mouseClick(window_, Qt::LeftButton, {}, sliderPoint("Slider1", 30));
  EXPECT_TRUE(waitFor([&] { return volume() == "30"; }));
  for (const std::string& line : amp.server().received("127.0.40.36")) {
    if (line.starts_with("<13VO")) {
      EXPECT_TRUE(line == "<13VO16" || line == "<13VO18" || line == "<13VO20" || line == "<13VO30")
          << line;
    }
  }
}

// A wheel turned over the dimmed screen behind an open sheet scrolls nothing there, as a press
// there does nothing; without a sheet the same wheel scrolls the screen.
TEST_F(MainScreenTest, AnOpenSheetKeepsTheWheelFromTheScreenBehindIt) {
  open("127.0.40.37");
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  laidOut();
  QQuickItem* screen = scrolling(item("Slider1"));
  const QPointF above(window_->width() / 2.0, 350);
  const auto turn = [&] {
    QWheelEvent wheel(above, window_->mapToGlobal(above), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window_, &wheel);
  };

  widget<Panel>("p1").setShown(true);
  ASSERT_TRUE(waitFor([&] { return shown("p1"); }));
  laidOut();
  turn();
  QTest::qWait(100);
  EXPECT_EQ(screen->property("contentY").toDouble(), 0.0);

  widget<Panel>("p1").setShown(false);
  ASSERT_TRUE(waitFor([&] { return !shown("p1"); }));
  turn();
  EXPECT_TRUE(waitFor([&] { return screen->property("contentY").toDouble() > 0; }));
}

TEST_F(MainScreenTest, HeaderClearsTheHighlightsAndSendsNothing) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.21"}));
  testing::RecordingRelay relay("127.0.40.20", "127.0.40.21", 8080);
  open("127.0.40.20");
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  EXPECT_EQ(source("image_b1"), kArt + "Sprite_true.svg");
  EXPECT_EQ(text("Text_b11"), QStringLiteral("ZONE1"));

  click("b11_button");
  ASSERT_TRUE(waitFor([&] { return picture("image_b11") == "Sprite_false"; }));
  for (const char* zone :
       {"image_b1", "image_b2", "image_b3", "image_b4", "image_b5", "image_b6", "image_b11"})
    EXPECT_EQ(source(zone), kArt + "Sprite_false.svg") << zone;
  EXPECT_EQ(colour("Text_b1"), QColor(Qt::black));
  EXPECT_EQ(colour("Text_b11"), QColor(Qt::black));
  EXPECT_EQ(text("Text_b11"), QStringLiteral("ZONE1"));
  EXPECT_EQ(controller().Select_button_RX, 11);
  EXPECT_EQ(relay.sent(), kStartUp);
}

TEST_F(MainScreenTest, FourZoneLayoutHidesZonesFiveAndSix) {
  // Nothing listens here: the layout comes from the store alone.
  open("127.0.40.30", {{"切換變數1列表", "1"}});
  EXPECT_EQ(widget<Dropdown>("zonepickS1").item(), 1);
  EXPECT_FALSE(item(QStringLiteral("切換機器要關閉選項1"))->isVisible());
  EXPECT_FALSE(item(QStringLiteral("切換機器要關閉選項2"))->isVisible());
  EXPECT_FALSE(item("image_b5")->isVisible());
  EXPECT_FALSE(item("image_b6")->isVisible());
  for (const char* zone : {"image_b1", "image_b2", "image_b3", "image_b4"})
    EXPECT_TRUE(item(zone)->isVisible()) << zone;
  EXPECT_EQ(text(QStringLiteral("顯示6或4text")), QStringLiteral("4 ZONES"));
  EXPECT_EQ(item("zonepickS1")->property("currentIndex").toInt(), 1);
  EXPECT_EQ(item("zonepickS1")->property("currentText").toString(), QStringLiteral("4 ZONES"));
  // Before any status the screen shows its starting pictures.
  EXPECT_EQ(source("POWER_BUTTON_Image"), kArt + "POWER_OFF_1.svg");
  EXPECT_EQ(source("image_b7"), kArt + "image_b7_off.svg");
}

TEST_F(MainScreenTest, TheFirstQueryLeavesBeforeTheScreensLoadAndTheSceneGraphIsLogged) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.91"}));
  open("127.0.40.91");
  const auto lines = app_->host().log().take();
  const auto query = std::find(lines.begin(), lines.end(), "?11\n\r");
  const auto chosen =
      std::find(lines.begin(), lines.end(), "scene graph: QT_QUICK_BACKEND=software, as set");
  ASSERT_NE(query, lines.end());
  ASSERT_NE(chosen, lines.end());
  // The choice is written just before the QML loads.
  EXPECT_LT(query, chosen);
}

TEST_F(MainScreenTest, PauseShowsItsPageThenANewMainScreenTakesClicks) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.41"}));
  testing::RecordingRelay relay("127.0.40.40", "127.0.40.41", 8080);
  open("127.0.40.40");
  ASSERT_TRUE(statusShown("POWER_OFF_1"));

  app_->host().pause(true);
  EXPECT_EQ(app_->bridge().scene(), kPauseSceneIndex);
  EXPECT_EQ(find(window_->contentItem(), "b3_button"), nullptr);

  // The pause page goes back to a freshly built main screen, which connects again.
  app_->host().pause(false);
  ASSERT_TRUE(waitFor([&] { return onMainScreen() && relay.sent() == kStartUp + kStartUp; }));
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  EXPECT_EQ(app_->bridge().scene(), kMainSceneIndex);
  click("b3_button");
  ASSERT_TRUE(waitFor([&] { return relay.sent() == kStartUp + kStartUp + "?13\n\r\n"; }));
  EXPECT_EQ(source("image_b3"), kArt + "Sprite_true.svg");
}

TEST_F(MainScreenTest, PowerOnZoneTwoThenVolumeAndSourceFourFromThePanel) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.71"}));
  testing::RecordingRelay relay("127.0.40.70", "127.0.40.71", 8080);
  open("127.0.40.70", {{"source11", "Turntable"},
                       {"source12", "CD"},
                       {"source13", "Radio"},
                       {"source14", "黑膠唱盤"},
                       {"source15", "Streaming"},
                       {"source16", ""}});
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  click("b2_button");
  ASSERT_TRUE(waitFor([&] { return relay.sent() == kStartUp + "?12\n\r\n"; }));
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  // An off zone: everything but the power button looks and acts disabled.
  EXPECT_FALSE(item("Slider1")->isEnabled());
  EXPECT_LT(item("Slider1")->opacity(), 1.0);
  for (const char* press : {"Mute_control", "Treble_Bass_TRUE", "Treble1_Bass_TRUE"}) {
    EXPECT_FALSE(clickable(press)) << press;
    EXPECT_LT(item(press)->parentItem()->opacity(), 1.0) << press;
  }

  click("POWER_BUTTON");
  ASSERT_TRUE(waitFor([&] { return amp.server().zone("127.0.40.71", '1', 2).power == '1'; }));
  ASSERT_TRUE(waitFor([&] { return picture("POWER_BUTTON_Image") == "POWER_ON_1"; }));
  EXPECT_EQ(relay.sent(), kStartUp + "?12\n\r\n?12\n\r\n<12PR01\n\r\n");
  EXPECT_EQ(source("POWER_BUTTON_Image"), kArt + "POWER_ON_1.svg");
  EXPECT_TRUE(item("Slider1")->isEnabled());
  EXPECT_EQ(item("Slider1")->opacity(), 1.0);
  for (const char* press : {"Mute_control", "Treble_Bass_TRUE", "Treble1_Bass_TRUE"}) {
    EXPECT_TRUE(clickable(press)) << press;
    EXPECT_EQ(item(press)->parentItem()->opacity(), 1.0) << press;
  }

  drag("Slider1", 10, 25);
  ASSERT_TRUE(waitFor([&] { return amp.server().zone("127.0.40.71", '1', 2).volume == "25"; }));
  EXPECT_EQ(text("VO_CK_TEXT"), QStringLiteral("25"));

  click("Treble1_Bass_TRUE");
  ASSERT_TRUE(waitFor([&] { return shown("p2"); }));
  EXPECT_EQ(text("source4"), QStringLiteral("黑膠唱盤"));
  EXPECT_EQ(text("source6"), QString());
  EXPECT_EQ(source("image_CH1"), kArt + "CH_true.svg");
  click("mainInputField_6_field");
  for (char key : std::string("Tape")) QTest::keyClick(window_, key);
  QTest::keyClick(window_, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return app_->store().find("source16") == "Tape"; }));
  // The source's button takes the new name at once.
  EXPECT_TRUE(waitFor([&] { return text("source6") == QStringLiteral("Tape"); }));
  clickIn("p2", "Treble_Bass_FALSE");
  ASSERT_TRUE(waitFor([&] { return !shown("p2"); }));
  click("Treble_Bass_TRUE");
  ASSERT_TRUE(waitFor([&] { return shown("p1"); }));
  EXPECT_EQ(text("Slider_BALANCE_setting"), QStringLiteral("CENTRE"));
  EXPECT_EQ(text("Slider_TREBLE_setting"), QStringLiteral("FLAT"));
  drag("Slider_BALANCE", 10, 13);
  drag("Slider_BASS", 7, 5);
  ASSERT_TRUE(waitFor([&] { return amp.server().zone("127.0.40.71", '1', 2).bass == "05"; }));
  EXPECT_EQ(amp.server().zone("127.0.40.71", '1', 2).balance, "13");
  EXPECT_EQ(text("Slider_BALANCE_setting"), QStringLiteral("RIGHT 3"));
  EXPECT_EQ(text("Slider_BASS_setting"), QStringLiteral("-2"));
  clickIn("p1", "Treble_Bass_FALSE");
  ASSERT_TRUE(waitFor([&] { return !shown("p1"); }));
  click("Treble1_Bass_TRUE");
  ASSERT_TRUE(waitFor([&] { return text("source6") == QStringLiteral("Tape"); }));

  click("source4_1_CK");
  ASSERT_TRUE(waitFor([&] { return amp.server().zone("127.0.40.71", '1', 2).source == "04"; }));
  EXPECT_EQ(relay.sent(),
            kStartUp +
                "?12\n\r\n?12\n\r\n<12PR01\n\r\n<12VO25\n\r\n<12BL13\n\r\n<12BS05\n\r\n"
                "<12CH04\n\r\n");
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(source(QStringLiteral("image_CH%1").arg(n)),
              kArt + (n == 4 ? "CH_true.svg" : "CH_false.svg"))
        << n;
  EXPECT_EQ(text("CH_text"), QStringLiteral("04"));
  EXPECT_EQ(text("CH_text1"), QStringLiteral("黑膠唱盤"));

  const QImage shot = window_->grabWindow();
  EXPECT_EQ(shot.size(), QSize(390, 844) * window_->devicePixelRatio());
  EXPECT_TRUE(shot.save(QStringLiteral(ZR_SOURCE_PANEL_SHOT_PATH)));
}

TEST_F(MainScreenTest, ADragAcrossTheZonesStepsAndAHeldZoneOpensItsRenamePanel) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.51"}));
  testing::RecordingRelay relay("127.0.40.50", "127.0.40.51", 8080);
  open("127.0.40.50");
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  click("b2_button");
  ASSERT_TRUE(waitFor([&] { return relay.sent() == kStartUp + "?12\n\r\n"; }));
  // Swipes come back 0.8 s after a zone press.
  QTest::qWait(900);
  ASSERT_TRUE(controller().mDirection_ms_ck);

  // From zone 2 across to zone 3; the frames see the press and the release apart.
  const QPoint from = centre("b2_button");
  const QPoint to = centre("b3_button");
  QTest::mousePress(window_, Qt::LeftButton, {}, from);
  QTest::qWait(60);
  QTest::mouseMove(window_, to);
  QTest::qWait(60);
  QTest::mouseRelease(window_, Qt::LeftButton, {}, to);
  ASSERT_TRUE(waitFor([&] { return relay.sent().size() > kStartUp.size() + 6; }));
  EXPECT_EQ(relay.sent(), kStartUp + "?12\n\r\n?13\n\r\n");
  ASSERT_TRUE(waitFor([&] { return source("image_b3") == kArt + "Sprite_true.svg"; }));
  EXPECT_EQ(source("image_b2"), kArt + "Sprite_false.svg");
  EXPECT_FALSE(shown("p3"));

  // Held until the zone names open; letting go on the button then also selects zone 4.
  const QPoint zone4 = centre("b4_button");
  QTest::mousePress(window_, Qt::LeftButton, {}, zone4);
  ASSERT_TRUE(waitFor([&] { return shown("p3"); }));
  QTest::mouseRelease(window_, Qt::LeftButton, {}, zone4);
  ASSERT_TRUE(waitFor([&] { return relay.sent().ends_with("?14\n\r\n"); }));
  EXPECT_EQ(text("Text_b4_3"), QStringLiteral("ZONE4"));

  // The sheet scrolls; where its fourth row falls depends on where the keyboard went in it.
  reveal("Text_b4_2_field");
  click("Text_b4_2_field");
  QInputMethodEvent typing;
  typing.setCommitString(QStringLiteral("露台"));
  QCoreApplication::sendEvent(window_->activeFocusItem(), &typing);
  QTest::keyClick(window_, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return text("Text_b4") == QStringLiteral("露台"); }));
  EXPECT_EQ(widget<Label>("Text_b4_2").text(), "露台");
  EXPECT_EQ(app_->store().read("min_bt14", ""), "露台");

  clickIn("p3", "Treble_Bass_FALSE");
  ASSERT_TRUE(waitFor([&] { return !shown("p3"); }));
  const QImage shot = window_->grabWindow();
  EXPECT_TRUE(shot.save(QStringLiteral(ZR_RENAME_SCREENSHOT_PATH)));
}

TEST_F(MainScreenTest, EveryGestureHasAPlainControlAndEveryControlAnAccessibleName) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.40.61"}));
  testing::RecordingRelay relay("127.0.40.60", "127.0.40.61", 8080);
  open("127.0.40.60", {{"min_bt12", "客廳"}});
  ASSERT_TRUE(statusShown("POWER_OFF_1"));

  click("Example_Hand.Right_1");
  ASSERT_TRUE(waitFor([&] { return relay.sent() == kStartUp + "?12\n\r\n"; }));
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  QTest::keyClick(window_, Qt::Key_Right);
  ASSERT_TRUE(waitFor([&] { return relay.sent().ends_with("?13\n\r\n"); }));
  ASSERT_TRUE(statusShown("POWER_OFF_1"));
  QTest::keyClick(window_, Qt::Key_Left);
  ASSERT_TRUE(waitFor([&] { return relay.sent().ends_with("?12\n\r\n"); }));
  EXPECT_EQ(relay.sent(), kStartUp + "?12\n\r\n?13\n\r\n?12\n\r\n");

  click("OnButtonPressed.open");
  ASSERT_TRUE(waitFor([&] { return shown("p3"); }));
  click("OnButtonPressed01_units.open");
  EXPECT_FALSE(shown(QStringLiteral("機器名稱面板")));  // behind the open sheet
  // Called directly, not from the screen: the screen shows it on the next turn.
  controller().Treble_Bass_FALSE();
  ASSERT_TRUE(waitFor([&] { return !shown("p3"); }));
  click("OnButtonPressed01_units.open");
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("機器名稱面板")); }));

  // Every control and field says what it is, on the sheets not open as well. A click area or a
  // slider is seen through the control it holds for the reader.
  makeEveryLoaded();
  std::vector<std::string> unnamed;
  std::size_t controls = 0;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (at->inherits("zr::ui::AccessibleControl") || at->inherits("QQuickTextInput")) {
      ++controls;
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(at);
      if (!accessible || accessible->text(QAccessible::Name).isEmpty())
        unnamed.push_back(
            (at->objectName().isEmpty() ? at->parentItem() : at)->objectName().toStdString());
    }
    for (QQuickItem* child : at->childItems()) walk(child);
  };
  walk(window_->contentItem());
  EXPECT_EQ(unnamed, std::vector<std::string>{});
  EXPECT_GT(controls, 60u);
  QAccessibleInterface* zone2 = QAccessible::queryAccessibleInterface(
      item("b2_button")->property("control").value<QQuickItem*>());
  ASSERT_NE(zone2, nullptr);
  EXPECT_EQ(zone2->text(QAccessible::Name), QStringLiteral("Zone 2 of MASTER, 客廳, off"));
  EXPECT_EQ(zone2->role(), QAccessible::Button);
}

}  // namespace
}  // namespace zr::ui

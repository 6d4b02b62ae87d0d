/*
 * Drives the app window from scene to scene by held Ctrl+arrow keys, taps and the host's pause,
 * and checks the scene, window size, texts and log that follow. Each test first opens the app at
 * an address of its own, some with stored settings. Checks on scenes, hints and panels mostly wait
 * for a condition, because these change over later frames. Landscape pages are 844 by 390 and the
 * main screen 390 by 844, so the window's size also shows that a switch went through. Pictures are
 * saved for viewing and compared with nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app_window.hpp"
#include "gestures/tilt_watchers.hpp"

namespace zr::ui {
namespace {

const QString kShots = QStringLiteral(ZR_SCREENSHOT_DIR);

// The screens other than the main screen's controls: the landscape pages, the pause page, the
// companion buttons and the search confirmation. Nothing listens at these addresses.
class ScreensTest : public AppWindowTest {
 protected:
  bool onScene(int index) {
    return waitFor([&] { return app_->bridge().scene() == index; });
  }
  // The tilt watcher of the scene shown has armed.
  bool armed(const char* watcher) {
    // The scene is looked up afresh on each try, since it may change during the wait. No scene
    // yet, or no component of that type, counts as not armed and the wait goes on.
    return waitFor([&] {
      Scene* scene = app_->host().scene();
      auto* w = scene ? dynamic_cast<TiltWatcher*>(scene->component(watcher)) : nullptr;
      return w && w->開始執行;
    });
  }
  // Each landscape page's hint blinks; a picture taken while it shows repeats exactly.
  void shoot(const QString& file) {
    // A failed ASSERT leaves only this helper, which must return void for it; the calling test
    // carries on.
    ASSERT_TRUE(waitFor([&] { return widget<Panel>("tilt_back_hint").shown(); }));
    const QImage shot = window_->grabWindow();
    // The grabbed image is in device pixels: at a ratio of 2 the page's 844 by 390 becomes 1688 by
    // 780.
    EXPECT_EQ(shot.size(), QSize(844, 390) * window_->devicePixelRatio());
    EXPECT_TRUE(shot.save(kShots + file));
  }
  // The reading the keys make; only the gestures page shows it.
  QString tilt() { return QString::fromStdString(widget<Label>("tilt_text").text()); }
  // Keeps the lines that contain the given part, in log order; an empty part matches every line.
  std::vector<std::string> logged(const std::string& part) {
    std::vector<std::string> lines;
    for (auto& line : app_->host().log().take())
      if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
  }
};

TEST_F(ScreensTest, DesktopTiltKeysGoToTheOverviewAndBack) {
  open("127.0.41.10");
  ASSERT_TRUE(armed("手機翻轉02"));
  EXPECT_EQ(window_->size(), QSize(390, 844));

  // Pressed without a release, so the tilt lasts: the reading stays at x=1 until the key goes up,
  // then returns to z=-1, the upright rest.
  QTest::keyPress(window_, Qt::Key_Right, Qt::ControlModifier);
  ASSERT_TRUE(onScene(kOverviewSceneIndex));
  EXPECT_EQ(window_->size(), QSize(844, 390));
  EXPECT_TRUE(waitFor([&] { return tilt() == QStringLiteral("x=1 y=0 z=0"); }));
  QTest::keyRelease(window_, Qt::Key_Right, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([&] { return tilt() == QStringLiteral("x=0 y=0 z=-1"); }));

  ASSERT_TRUE(armed("手機側翻01"));
  QTest::keyPress(window_, Qt::Key_Left, Qt::ControlModifier);
  ASSERT_TRUE(onScene(kMainSceneIndex));
  EXPECT_EQ(window_->size(), QSize(390, 844));
  // The key still held when the main screen came back does not send it on to the shortcuts.
  ASSERT_TRUE(armed("手機翻轉02"));
  // That nothing happens can't be waited for, so a wrong switch gets 100 ms to show itself before
  // the scene is checked.
  QTest::qWait(100);
  EXPECT_EQ(app_->bridge().scene(), kMainSceneIndex);
  QTest::keyRelease(window_, Qt::Key_Left, Qt::ControlModifier);
  // Left leads back from the overview but on to the shortcuts from the main screen. The reading
  // must be at rest first, so that the next press is a new tilt and not the old one continued.
  ASSERT_TRUE(waitFor([&] { return tilt() == QStringLiteral("x=0 y=0 z=-1"); }));
  QTest::keyPress(window_, Qt::Key_Left, Qt::ControlModifier);
  ASSERT_TRUE(onScene(kGesturesSceneIndex));
  QTest::keyRelease(window_, Qt::Key_Left, Qt::ControlModifier);
}

TEST_F(ScreensTest, OverviewListsTheStoreThenShortcutsQuitEndsTheApp) {
  // Only some names are stored, so the table below covers both stored and default texts: zones 1
  // and 2 show their stored names while the rest of that unit reads ZONE3 to ZONE6, and sources 3
  // to 6 read likewise.
  open("127.0.41.20", {{"127.0.41.20紀錄名稱m1", "客廳主機"},
                       {"切換變數2列表", "1"},
                       {"partymode_ck02", "1"},
                       {"min_bt11", "廚房"},
                       {"min_bt12", "Dining"},
                       {"ATIP_1", "127.0.41.20"},
                       {"ATIP_2", "127.0.41.22"},
                       {"127.0.41.20紀錄名稱m1_1", "Living room"},
                       {"name01", "Cabin"},
                       {"IPname01", "127.0.41.21"},
                       {"source11", "Radio"},
                       {"source12", "Turntable"}});
  reveal("手機翻轉.手機側翻");
  click("手機翻轉.手機側翻");
  ASSERT_TRUE(onScene(kOverviewSceneIndex));
  const std::pair<const char*, const char*> shown[] = {
      {"overview_device", "127.0.41.20"},
      {"overview_phone", "127.0.41.20"},
      {"overview_unit1", "客廳主機"},
      {"overview_unit1_names", "廚房, Dining, ZONE3, ZONE4, ZONE5, ZONE6"},
      {"overview_unit2", "SLAVE 1"},
      {"overview_unit2_zones", "4 ZONES"},
      {"overview_unit2_party", "PARTY ON"},
      {"overview_unit3_names", "ZONE11, ZONE12, ZONE13, ZONE14, ZONE15, ZONE16"},
      {"overview_slot1", "127.0.41.20"},
      {"overview_slot1_name", "Living room"},
      // The core's own names for a slot and a saved connection read as what they mean.
      {"overview_slot2_name", ""},
      {"overview_saved2", "Saved connection 2"},
      {"overview_saved2_address", "No address"},
      {"overview_saved1", "Cabin"},
      {"overview_saved1_address", "127.0.41.21"},
      {"overview_sources", "Radio, Turntable, Source3, Source4, Source5, Source6"},
  };
  // EXPECT rather than ASSERT, so one wrong text doesn't hide the others; the label names the row
  // that failed.
  for (const auto& [label, value] : shown)
    EXPECT_EQ(text(label), QString::fromUtf8(value)) << label;
  shoot(QStringLiteral("overview.png"));

  click("手機翻轉.手機正向");
  ASSERT_TRUE(onScene(kMainSceneIndex));
  EXPECT_EQ(window_->size(), QSize(390, 844));
  reveal("切換場景2");
  click("切換場景2");
  ASSERT_TRUE(onScene(kGesturesSceneIndex));
  shoot(QStringLiteral("shortcuts.png"));

  click("ExitButton.quit");
  EXPECT_TRUE(waitFor([&] { return app_->host().quitRequested(); }));
  EXPECT_EQ(app_->host().sceneIndex(), kExitSceneIndex);
}

TEST_F(ScreensTest, PausePageCyclesItsDots) {
  open("127.0.41.30");
  // The scene is checked straight after this call, without a wait: pausing has to switch within
  // it.
  app_->host().pause(true);
  ASSERT_EQ(app_->bridge().scene(), kPauseSceneIndex);
  ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("取筷圖示1"))->isVisible(); }));
  // The dots move on with time, so the picture is taken as soon as the first one shows and is
  // saved only after the checks.
  const QImage shot = window_->grabWindow();
  EXPECT_FALSE(item(QStringLiteral("取筷圖示2"))->isVisible());
  EXPECT_FALSE(item(QStringLiteral("取筷圖示3"))->isVisible());
  EXPECT_TRUE(shot.save(kShots + "pause.png"));
  ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("取筷圖示2"))->isVisible(); }));
  EXPECT_FALSE(item(QStringLiteral("取筷圖示1"))->isVisible());
  app_->host().pause(false);
  EXPECT_TRUE(onScene(kMainSceneIndex));
}

TEST_F(ScreensTest, CompanionButtonsOpenNothingUnderTheLoopbackGuard) {
  open("127.0.41.40");
  // The result is dropped; the call takes the lines logged so far, ahead of the two clicks under
  // test.
  logged("");
  reveal("APPCK");
  click("APPCK");
  click("呼叫安卓app");
  const std::string page = "https://play.google.com/store/apps/details?id=";
  // Comparing whole lists checks order and number too: one line for each click. Searching for
  // "opened" also finds the "not opened" lines.
  EXPECT_EQ(logged("opened"),
            (std::vector<std::string>{
                "not opened under ZONE_REMOTE_LOOPBACK_ONLY: " + page + "com.tessaly.Ombrevo",
                "not opened under ZONE_REMOTE_LOOPBACK_ONLY: " + page +
                    "com.tessaly.Quillora&hl=zh_TW"}));
}

TEST_F(ScreensTest, SearchConfirmationAndPhoneAddressTakeTurns) {
  open("127.0.41.50");
  reveal("啟動提示視窗");
  click("啟動提示視窗");
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("自動搜尋確認頁")); }));
  EXPECT_FALSE(shown("P3mobileIP"));
  click("關閉提示視窗");
  ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("自動搜尋確認頁")); }));
  EXPECT_TRUE(shown("P3mobileIP"));
  // The panels' own closing operation, which several sheets share.
  app_->bridge().call(QStringLiteral("Treble_Bass_FALSE"));
  // The panel has to be gone before the second half, or its being shown there would not prove that
  // the button opened it.
  ASSERT_TRUE(waitFor([&] { return !shown("P3mobileIP"); }));

  reveal("mobile_phone_ck_BT");
  click("mobile_phone_ck_BT");
  ASSERT_TRUE(waitFor([&] { return shown("P3mobileIP"); }));
  // The panel shows the address the app was opened with.
  EXPECT_EQ(text("mobileIP"), QStringLiteral("127.0.41.50"));
}

}  // namespace
}  // namespace zr::ui

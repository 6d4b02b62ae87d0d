#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app_window.hpp"
#include "discovery/quick_scan_sheet.hpp"
#include "recording_relay.hpp"
#include "sim/amp_server.hpp"
#include "support/recording_amplifiers.hpp"

namespace zr::ui {
namespace {

using testing::kStartUp;

class KeyboardTest : public AppWindowTest {
 protected:
  // The item that takes the keyboard for a click area or a slider.
  QQuickItem* control(const QString& name) {
    const QVariant reader = item(name)->property("reader");
    return (reader.isValid() ? reader : item(name)->property("control")).value<QQuickItem*>();
  }
  static bool inside(QQuickItem* at, QQuickItem* container) {
    for (; at; at = at->parentItem())
      if (at == container) return true;
    return false;
  }
};

TEST_F(KeyboardTest, ASheetKeepsTabInsideAndGivesTheKeyboardBackOnEscape) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.43.1"}));
  open("127.0.43.1");
  ASSERT_TRUE(waitFor([&] { return onMainScreen() && controller().Tcp_ck.get(); }));
  QQuickItem* opener = control("OnButtonPressed.open");
  opener->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return shown("p3"); }));

  QQuickItem* sheet = item("p3");
  QQuickItem* first = window_->activeFocusItem();
  EXPECT_TRUE(inside(first, sheet));
  // Tab goes round the sheet's own controls and comes back to the first; Shift+Tab goes back.
  std::vector<QQuickItem*> visited{first};
  for (int press = 0; press < 100; ++press) {
    QTest::keyClick(window_, Qt::Key_Tab);
    QQuickItem* now = window_->activeFocusItem();
    ASSERT_TRUE(inside(now, sheet)) << "Tab " << press + 1 << " left the sheet";
    if (now == first) break;
    visited.push_back(now);
  }
  EXPECT_EQ(window_->activeFocusItem(), first);
  // Close, then each zone's name field, Save and maximum volume.
  EXPECT_EQ(visited.size(), 19u);
  // Shift+Tab as X11 sends it (Backtab) and as other platforms do.
  for (Qt::Key back : {Qt::Key_Backtab, Qt::Key_Tab}) {
    QTest::keyClick(window_, back, Qt::ShiftModifier);
    EXPECT_EQ(window_->activeFocusItem(), visited.back())
        << "Shift+" << QKeySequence(back).toString().toStdString();
    QTest::keyClick(window_, Qt::Key_Tab);
    EXPECT_EQ(window_->activeFocusItem(), first);
  }

  QTest::keyClick(window_, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !shown("p3"); }));
  EXPECT_EQ(window_->activeFocusItem(), opener);
}

// Escape on the search's confirmation closes it and opens the phone's address in its place: the
// keyboard goes into the new sheet, not behind it, and back to Search once that closes too.
TEST_F(KeyboardTest, ASheetOpenedAsAnotherClosesTakesTheKeyboardAndGivesItToTheFirstOpener) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.43.40"}));
  open("127.0.43.40");
  ASSERT_TRUE(waitFor([&] { return onMainScreen() && controller().Tcp_ck.get(); }));
  QQuickItem* search = control(QStringLiteral("啟動提示視窗"));
  search->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("自動搜尋確認頁")); }));

  QTest::keyClick(window_, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return shown("P3mobileIP"); }));
  EXPECT_TRUE(inside(window_->activeFocusItem(), item("P3mobileIP")));
  QTest::keyClick(window_, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !shown("P3mobileIP"); }));
  EXPECT_EQ(window_->activeFocusItem(), search);
}

// Scan all turns itself off while the scan runs, and so loses the keyboard as the sheet opens;
// Cancel does the same once the scan ends. The keyboard stays on a control of the sheet, and
// closing the sheet gives it back to Scan all.
TEST_F(KeyboardTest, ControlsThatTurnOffPassTheKeyboardOnAndGetItBack) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.43.50"}));
  // A host that never answers keeps the scan running for a while.
  sim::AmpServerThread silent(testing::recordingAmplifiers({"127.0.43.7"}, true));
  open("127.0.43.50");
  ASSERT_TRUE(waitFor([&] { return onMainScreen() && controller().Tcp_ck.get(); }));
  QQuickItem* scan = control(QStringLiteral("QuickScan.scan"));
  scan->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return shown(QuickScanSheet::kSheet); }));
  ASSERT_TRUE(widget<Button>(QuickScanSheet::kCancelButton).interactable());
  control(QStringLiteral("QuickScan.cancel"))->forceActiveFocus(Qt::TabFocusReason);
  ASSERT_TRUE(waitFor([&] { return widget<Button>(QuickScanSheet::kScanButton).interactable(); }));
  QQuickItem* now = window_->activeFocusItem();
  EXPECT_TRUE(inside(now, item(QuickScanSheet::kSheet)) && now->activeFocusOnTab());

  QTest::keyClick(window_, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !shown(QuickScanSheet::kSheet); }));
  EXPECT_EQ(window_->activeFocusItem(), scan);
}

// A landscape page takes the keyboard onto its Back button, and the main screen gives it back to
// the control it was on when it was left.
TEST_F(KeyboardTest, ALandscapePageTakesTheKeyboardAndTheMainScreenGivesItBack) {
  open("127.0.43.60");
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  const auto keyboardOn = [&](const char* operation) {
    QQuickItem* found = find(window_->contentItem(), QString::fromUtf8(operation));
    return found && window_->activeFocusItem() == found->property("control").value<QQuickItem*>();
  };
  control(QStringLiteral("手機翻轉.手機側翻"))->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return app_->bridge().scene() == kOverviewSceneIndex; }));
  EXPECT_TRUE(waitFor([&] { return keyboardOn("手機翻轉.手機正向"); }));

  QTest::keyClick(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  EXPECT_TRUE(waitFor([&] { return keyboardOn("手機翻轉.手機側翻"); }));
}

// Escape on a landscape page goes back to the main screen as its Back button does, and the
// keyboard returns to the control that opened the page.
TEST_F(KeyboardTest, EscapeOnALandscapePageGoesBackAsBackDoes) {
  open("127.0.43.61");
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  for (const auto& [opener, scene] : {std::pair{"手機翻轉.手機側翻", kOverviewSceneIndex},
                                      std::pair{"切換場景2", kGesturesSceneIndex}}) {
    SCOPED_TRACE(opener);
    QQuickItem* from = control(QString::fromUtf8(opener));
    from->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window_, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return app_->host().sceneIndex() == scene; }));
    ASSERT_TRUE(waitFor([&] {
      QQuickItem* back = find(window_->contentItem(), QStringLiteral("手機翻轉.手機正向"));
      return back && window_->activeFocusItem() == back->property("control").value<QQuickItem*>();
    }));
    QTest::keyClick(window_, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
    EXPECT_TRUE(
        waitFor([&] { return window_->activeFocusItem() == control(QString::fromUtf8(opener)); }));
  }
}

// A landscape page taller than its window scrolls by the keys that scroll, while the keyboard
// stays on Back, its only control.
TEST_F(KeyboardTest, ALandscapePageScrollsByKeysWithTheKeyboardOnBack) {
  open("127.0.43.62");
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  control(QStringLiteral("手機翻轉.手機側翻"))->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return app_->host().sceneIndex() == kOverviewSceneIndex; }));
  window_->resize(640, 200);
  ASSERT_TRUE(waitFor([&] { return find(window_->contentItem(), "landscapeScroll"); }));
  QQuickItem* scroll = item("landscapeScroll");
  QQuickItem* back = control(QStringLiteral("手機翻轉.手機正向"));
  ASSERT_TRUE(waitFor([&] {
    return window_->activeFocusItem() == back &&
           scroll->property("contentHeight").toReal() > 2 * scroll->height();
  }));
  const qreal bottom = scroll->property("contentHeight").toReal() - scroll->height();
  const auto at = [&] { return scroll->property("contentY").toReal(); };
  const std::pair<Qt::Key, qreal> steps[] = {
      {Qt::Key_Down, 40},
      {Qt::Key_PageDown, 40 + scroll->height() - 40},
      {Qt::Key_Up, scroll->height() - 40},
      {Qt::Key_End, bottom},
      {Qt::Key_Down, bottom},
      {Qt::Key_PageUp, bottom - scroll->height() + 40},
      {Qt::Key_Home, 0},
      {Qt::Key_Up, 0},
  };
  for (const auto& [key, expected] : steps) {
    QTest::keyClick(window_, key);
    EXPECT_DOUBLE_EQ(at(), expected) << QKeySequence(key).toString().toStdString();
    EXPECT_EQ(window_->activeFocusItem(), back);
  }
}

// The strip's choices are made only while no link is up: Connect goes with the keyboard on it
// once the link it made is up, and the keyboard moves on to the first control below the strip.
TEST_F(KeyboardTest, ConnectInTheStripPassesTheKeyboardOnOnceTheStripChanges) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.43.81"}));
  open("127.0.43.80", {{"auto_reconnect", "0"}});
  ASSERT_TRUE(
      waitFor([&] { return onMainScreen() && find(window_->contentItem(), "linkStripAddress"); }));
  item("linkStripAddress")->forceActiveFocus(Qt::TabFocusReason);
  for (char key : std::string("127.0.43.81")) QTest::keyClick(window_, key);
  QTest::keyClick(window_, Qt::Key_Tab);
  QQuickItem* connect = window_->activeFocusItem();
  ASSERT_EQ(connect->property("name").toString(), QStringLiteral("Connect"));
  QTest::keyClick(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return !find(window_->contentItem(), "linkStripAddress"); }));
  ASSERT_TRUE(controller().Tcp_ck.get());
  EXPECT_TRUE(waitFor([&] {
    return window_->activeFocusItem() == control(QStringLiteral("OnButtonPressed01_units.open"));
  }));
  QTest::keyClick(window_, Qt::Key_Tab);
  EXPECT_EQ(window_->activeFocusItem(), control(QStringLiteral("MASTER_machine")));
}

// A sheet opened from the strip outlives its opener when the strip changes while it is open:
// the keyboard goes back to the strip's control once it closes.
TEST_F(KeyboardTest, ASheetWhoseOpenerWentGivesTheKeyboardToTheStrip) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.43.91"}));
  open("127.0.43.90", {{"auto_reconnect", "0"}});
  ASSERT_TRUE(
      waitFor([&] { return onMainScreen() && find(window_->contentItem(), "linkStripAddress"); }));
  control(QStringLiteral("QuickScan.scan"))->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return shown(QuickScanSheet::kSheet); }));
  // A connection made elsewhere while the sheet is open takes the strip's choices away.
  app_->bridge().setText(QStringLiteral("手動連線輸入視窗"), QStringLiteral("127.0.43.91"));
  app_->bridge().setText(QStringLiteral("Manually_Text"), QStringLiteral("127.0.43.91"));
  app_->bridge().call(QStringLiteral("Manually"));
  ASSERT_TRUE(waitFor([&] { return !find(window_->contentItem(), "linkStripAddress"); }));
  QTest::keyClick(window_, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !shown(QuickScanSheet::kSheet); }));
  EXPECT_TRUE(waitFor([&] {
    return window_->activeFocusItem() == control(QStringLiteral("OnButtonPressed01_units.open"));
  }));
}

// Try now goes once the link is back: the keyboard on it moves on to the next control.
TEST_F(KeyboardTest, AControlThatGoesWithTheKeyboardOnItPassesTheKeyboardOn) {
  open("127.0.43.70");
  ASSERT_TRUE(waitFor([&] { return onMainScreen() && item("linkTryNow")->isVisible(); }));
  control(QStringLiteral("linkTryNow"))->forceActiveFocus(Qt::TabFocusReason);
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.43.70"}));
  QTest::keyClick(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return !item("linkTryNow")->isVisible(); }));
  QQuickItem* now = window_->activeFocusItem();
  EXPECT_TRUE(now && now->activeFocusOnTab() && now->isVisible());
}

// Going through the names sheet with the keyboard, Save pressed on every row, keeps every name;
// only a name typed is kept.
TEST_F(KeyboardTest, NameFieldsLeftUntouchedKeepEveryName) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.43.30"}));
  open("127.0.43.30", {{"127.0.43.30紀錄名稱m1", "Den"}, {"127.0.43.30紀錄名稱11", "Big amp"}});
  ASSERT_TRUE(waitFor([&] { return onMainScreen() && controller().Tcp_ck.get(); }));
  ASSERT_TRUE(waitFor([&] { return text("m1_1") == QStringLiteral("Den"); }));
  app_->bridge().call(QStringLiteral("OnButtonPressed01_units.open"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("機器名稱面板")); }));
  laidOut();

  QQuickItem* first = window_->activeFocusItem();
  int saves = 0;
  for (int press = 0; press < 30; ++press) {
    QTest::keyClick(window_, Qt::Key_Tab);
    QQuickItem* now = window_->activeFocusItem();
    if (now == first) break;
    if (now->property("name").toString().startsWith(QStringLiteral("Save the name of"))) {
      QTest::keyClick(window_, Qt::Key_Space);
      ++saves;
    }
  }
  EXPECT_EQ(saves, 5);
  const auto stored = [&](const std::string& key) { return app_->store().find(key); };
  EXPECT_EQ(stored("127.0.43.30紀錄名稱m1"), "Den");
  EXPECT_EQ(stored("127.0.43.30紀錄名稱11"), "Big amp");
  EXPECT_EQ(stored("127.0.43.30紀錄名稱s1"), std::nullopt);
  EXPECT_EQ(stored("127.0.43.30紀錄名稱31"), std::nullopt);
  EXPECT_EQ(text("m1_1"), QStringLiteral("Den"));
  EXPECT_EQ(widget<Label>("設備名稱").text(), "Big amp");

  // A name typed into unit 2's field is kept when the keyboard leaves it.
  item(QStringLiteral("目標名稱02_field"))->forceActiveFocus(Qt::TabFocusReason);
  for (char key : std::string("Porch")) QTest::keyClick(window_, key);
  QTest::keyClick(window_, Qt::Key_Tab);
  EXPECT_TRUE(waitFor([&] { return stored("127.0.43.30紀錄名稱s1") == "Porch"; }));
  EXPECT_EQ(stored("127.0.43.30紀錄名稱m1"), "Den");
}

TEST_F(KeyboardTest, TabBringsEachControlOfTheMainScreenIntoView) {
  open("127.0.43.20");
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  laidOut();
  QQuickItem* screen = scrolling(item("b1_button"));
  QQuickItem* first = control("b1_button");
  first->forceActiveFocus(Qt::TabFocusReason);
  double furthest = 0;
  for (int press = 1; press <= 60; ++press) {
    QTest::keyClick(window_, Qt::Key_Tab);
    QQuickItem* now = window_->activeFocusItem();
    ASSERT_NE(now, nullptr);
    if (now == first) break;
    EXPECT_TRUE(waitFor([&] {
      const QRectF shown = now->mapRectToScene({0, 0, now->width(), now->height()});
      return shown.top() >= 0 && shown.bottom() <= window_->height();
    })) << "Tab "
        << press << " left " << now->metaObject()->className() << " out of view";
    furthest = std::max(furthest, screen->property("contentY").toDouble());
  }
  // The screen is taller than the window: the stops below it were scrolled up.
  EXPECT_GT(furthest, 500);
}

TEST_F(KeyboardTest, UpOnTheVolumeSendsTheNextLevelAndHomeTheLowest) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.43.11"}));
  amp.server().apply("127.0.43.11", "<11PR01");
  amp.server().apply("127.0.43.11", "<11VO12");
  testing::RecordingRelay relay("127.0.43.10", "127.0.43.11", 8080);
  open("127.0.43.10");
  ASSERT_TRUE(waitFor([&] {
    return onMainScreen() && relay.sent() == kStartUp && controller().音量鎖 &&
           widget<Slider>("Slider1").enabled() && widget<Slider>("Slider1").value() == 12.0;
  }));

  control("Slider1")->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(window_, Qt::Key_Up);
  ASSERT_TRUE(waitFor([&] { return relay.sent() == kStartUp + "<11VO13\n\r\n"; }));
  EXPECT_EQ(text("VO_CK_TEXT"), QStringLiteral("13"));
  EXPECT_EQ(item("Slider1")->property("value").toDouble(), 13.0);
  QTest::keyClick(window_, Qt::Key_End);
  ASSERT_TRUE(waitFor([&] { return relay.sent().ends_with("<11VO38\n\r\n"); }));
  EXPECT_TRUE(waitFor([&] { return amp.server().zone("127.0.43.11", '1', 1).volume == "38"; }));
}

}  // namespace
}  // namespace zr::ui

// Keys pressed on a keyboard, through a real X server: the events carry what the server's keymap
// adds (Shift+Tab also reads as Backtab), which keys sent inside the process never do.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "app_window.hpp"
#include "sim/amp_server.hpp"
#include "support/recording_amplifiers.hpp"
#include "x_keyboard.hpp"

namespace zr::ui {
namespace {

class X11KeysTest : public AppWindowTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "needs the xcb platform, not "
                   << QGuiApplication::platformName().toStdString();
  }

  // Waits until the keyboard moves off `from`; the item it moved to.
  QQuickItem* movedFrom(QQuickItem* from) {
    waitFor([&] { return window_->activeFocusItem() != from; });
    return window_->activeFocusItem();
  }
};

TEST_F(X11KeysTest, TabShiftTabAndEscapeOnTheScreenInASheetAndOnALandscapePage) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.49.1"}));
  open("127.0.49.1");
  ASSERT_TRUE(waitFor([&] { return onMainScreen() && controller().Tcp_ck.get(); }));
  XKeyboard keys;
  window_->requestActivate();
  keys.focus(window_->winId());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_));

  for (const QString& sheet : {QString(), QStringLiteral("p3")}) {
    SCOPED_TRACE(sheet.isEmpty() ? "main screen" : "sheet " + sheet.toStdString());
    if (!sheet.isEmpty()) {
      app_->bridge().call(QStringLiteral("OnButtonPressed.open"));
      ASSERT_TRUE(waitFor([&] { return shown(sheet); }));
    }
    keys.press(XK_Tab);
    QQuickItem* first = movedFrom(window_->activeFocusItem());
    keys.press(XK_Tab);
    ASSERT_NE(movedFrom(first), first);
    keys.press(XK_Tab, {XK_Shift_L});
    EXPECT_TRUE(waitFor([&] { return window_->activeFocusItem() == first; }))
        << "Shift+Tab left the keyboard on "
        << window_->activeFocusItem()->objectName().toStdString();
    if (!sheet.isEmpty()) {
      EXPECT_TRUE(item(sheet)->isAncestorOf(window_->activeFocusItem()));
      keys.press(XK_Escape);
      EXPECT_TRUE(waitFor([&] { return !shown(sheet); }));
    }
  }

  // Escape on a landscape page goes back as its Back button does.
  app_->bridge().call(QStringLiteral("手機翻轉.手機側翻"));
  ASSERT_TRUE(waitFor([&] { return app_->host().sceneIndex() == kOverviewSceneIndex; }));
  ASSERT_TRUE(waitFor([&] {
    QQuickItem* back = find(window_->contentItem(), QStringLiteral("手機翻轉.手機正向"));
    return back && window_->activeFocusItem() == back->property("control").value<QQuickItem*>();
  }));
  keys.press(XK_Escape);
  EXPECT_TRUE(waitFor([&] { return onMainScreen(); }));
}

}  // namespace
}  // namespace zr::ui

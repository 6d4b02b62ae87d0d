/*
 * Runs the app on settings files in temporary folders and checks what the user is told when the
 * file is damaged, is healthy or vanishes, and when its write-ahead journal is emptied. The
 * fixture ruins the file before the app is built, so its tests start with the notice already up;
 * the other tests build their own app on a file that does not exist yet. An address is stored and
 * saved before any window is opened. Items are found by object name, and changes of the notice are
 * waited for, since they need the event loop to run. The journal test opens no window and emits
 * the application's state signal itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sqlite_store.hpp"
#include "zone_remote_app.hpp"

namespace zr::ui {
namespace {

// The app opened on a settings file that is not a database.
class DamagedStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const std::string path = dir_.filePath(QStringLiteral("settings.db")).toStdString();
    // 4096 bytes of '#' lack the header an SQLite file starts with, which gives the "file is not a
    // database" in the notice. The temporary stream closes at the end of this statement, so the
    // bytes are in the file before the app opens it.
    std::ofstream(path) << std::string(4096, '#');
    app_ = std::make_unique<ZoneRemoteApp>(AppOptions{path, "127.0.64.9", {}});
    // Nothing listens there: scene start is refused at once.
    app_->store().write("IP_CK", "127.0.64.1");
    app_->store().save();
    window_ = app_->open();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  }
  QQuickItem* item(const char* name) {
    return window_->findChild<QQuickItem*>(QString::fromLatin1(name));
  }

  // Declared before `app_` and so destroyed after it: the folder is removed only once the app is
  // gone.
  QTemporaryDir dir_;
  std::unique_ptr<ZoneRemoteApp> app_;
  QQuickWindow* window_ = nullptr;
};

TEST_F(DamagedStore, IsReplacedAndTheScreenSaysSoUntilDismissed) {
  // The suffix of the kept file is not fixed, so its name is taken from the folder and put into
  // the expected sentence. Exactly one copy may exist.
  const QStringList kept = QDir(dir_.path()).entryList({QStringLiteral("settings.db.damaged-*")});
  ASSERT_EQ(kept.size(), 1);
  const QString expected =
      QStringLiteral(
          "The settings were damaged (file is not a database) and have been started "
          "afresh; the old file is kept as ") +
      dir_.filePath(kept.front());
  QQuickItem* notice = item("notice");
  QQuickItem* text = item("noticeText");
  QQuickItem* close = item("noticeClose");
  ASSERT_TRUE(notice && text && close);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(text->property("text").toString(), expected);
  // The log has to open with the very sentence the screen shows.
  const auto lines = app_->host().log().take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), expected.toStdString());

  const QPointF centre = close->mapToScene({close->width() / 2, close->height() / 2});
  QTest::mouseClick(window_, Qt::LeftButton, {}, centre.toPoint());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, 5000));
}

// The notice takes its own place above the page: no control the keyboard reaches lies under
// it, and Shift+Tab from the top of the page reaches its Dismiss.
TEST_F(DamagedStore, CoversNoControlAndComesBeforeThePageForTheKeyboard) {
  QQuickItem* notice = item("notice");
  QQuickItem* close = item("noticeClose");
  ASSERT_TRUE(notice && close && notice->isVisible());
  const auto sceneRect = [](QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  };
  // Climbs from the item itself through its parents, so focus on `container` or on anything within
  // it counts. A null item gives false.
  const auto inside = [](QQuickItem* at, QQuickItem* container) {
    for (; at; at = at->parentItem())
      if (at == container) return true;
    return false;
  };

  // Each control where it is while it has the keyboard: a scroll area brings it into view.
  std::vector<std::pair<QQuickItem*, QRectF>> visited;
  const auto seen = [&](QQuickItem* item) {
    return std::any_of(visited.begin(), visited.end(), [&](auto& v) { return v.first == item; });
  };
  // Ends at the first control met twice: with stops A, B and C, three presses record them and the
  // fourth is back at A. The limit of 200 ends the loop should no stop come round again.
  for (int press = 0; press < 200; ++press) {
    QTest::keyClick(window_, Qt::Key_Tab);
    QQuickItem* now = window_->activeFocusItem();
    ASSERT_NE(now, nullptr);
    if (seen(now)) break;
    visited.emplace_back(now, sceneRect(now));
  }
  QQuickItem* top = nullptr;
  qreal topY = 0;
  bool reachedClose = false;
  for (const auto& [item, rect] : visited) {
    // Dismiss is part of the notice and would overlap it, so it is left out of the overlap check
    // and of the search for the topmost control.
    if (inside(item, close)) {
      reachedClose = true;
      continue;
    }
    EXPECT_FALSE(rect.intersects(sceneRect(notice)))
        << (item->objectName().isEmpty() ? item->parentItem() : item)->objectName().toStdString()
        << " lies under the notice";
    // Keeps the control with the smallest top edge, the first visited on a tie: with tops of 120,
    // 80 and 80 the second stays.
    if (!top || rect.top() < topY) std::tie(top, topY) = std::pair(item, rect.top());
  }
  ASSERT_TRUE(reachedClose) << "Tab never reaches Dismiss";
  top->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(window_, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(inside(window_->activeFocusItem(), close)) << "Shift+Tab from the top of the page";
}

TEST(StoreNotice, AHealthyStoreShowsNone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ZoneRemoteApp app(
      AppOptions{dir.filePath(QStringLiteral("settings.db")).toStdString(), "127.0.64.9", {}});
  app.store().write("IP_CK", "127.0.64.1");
  app.store().save();
  QQuickWindow* window = app.open();
  ASSERT_NE(window, nullptr);
  // The item exists even when there is nothing to tell; only its visibility differs.
  auto* notice = window->findChild<QQuickItem*>(QStringLiteral("notice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->isVisible());
}

// The store's folder removed while the app runs: the next save writes the file again and the
// screen says so; a folder that cannot be made again says that saves fail, once.
TEST(StoreNotice, AStoreFolderRemovedWhileTheAppRunsIsToldOnTheScreenEachTimeItMatters) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A folder within the temporary one, so the test can delete it and put a file in its place.
  const std::filesystem::path folder = dir.filePath(QStringLiteral("zone-remote")).toStdString();
  std::filesystem::create_directory(folder);
  const std::string path = (folder / "settings.db").string();
  ZoneRemoteApp app(AppOptions{path, "127.0.64.9", {}});
  app.store().write("IP_CK", "127.0.64.1");
  app.store().save();
  QQuickWindow* window = app.open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  auto* notice = window->findChild<QQuickItem*>(QStringLiteral("notice"));
  auto* text = window->findChild<QQuickItem*>(QStringLiteral("noticeText"));
  auto* close = window->findChild<QQuickItem*>(QStringLiteral("noticeClose"));
  ASSERT_TRUE(notice && text && close);
  EXPECT_FALSE(notice->isVisible());
  const auto dismiss = [&] {
    const QPointF centre = close->mapToScene({close->width() / 2, close->height() / 2});
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    return QTest::qWaitFor([&] { return !notice->isVisible(); }, 5000);
  };

  // Takes the file away while the app has its store open. The save below has to make the folder
  // again as well as the file.
  std::filesystem::remove_all(folder);
  app.store().write("source11", "Tuner");
  app.store().save();
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 5000));
  EXPECT_EQ(text->property("text").toString().toStdString(),
            "The settings file " + path +
                " was removed while the app ran; it has been written again with every setting");
  EXPECT_TRUE(dismiss());

  // Where the folder was, a file: every save fails, the screen says so once.
  std::filesystem::remove_all(folder);
  // With a plain file as its parent, `path` can be neither opened nor created, and the system's
  // reason is "Not a directory".
  std::ofstream(folder) << "not a folder";
  for (const char* name : {"Radio", "Tape"}) {
    app.store().write("source12", name);
    // Both saves throw to their caller, yet together they may raise only one notice.
    EXPECT_THROW(app.store().save(), StoreError);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 5000));
  EXPECT_EQ(text->property("text").toString().toStdString(),
            "Settings can no longer be saved: " + path +
                " was removed and cannot be written again (Not a directory)");
  EXPECT_TRUE(dismiss());
  // Lets events run for a while, so a second notice still waiting would show itself before the
  // check.
  QTest::qWait(100);
  EXPECT_FALSE(notice->isVisible());
}

TEST(StoreJournal, IsEmptiedIntoTheFileWhenTheAppGoesIdle) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("settings.db")).toStdString();
  ZoneRemoteApp app(AppOptions{path, "127.0.64.9", {}});
  for (int n = 1; n <= 3; ++n) {
    app.store().write("source1" + std::to_string(n), "name " + std::to_string(n));
    app.store().save();
  }
  // file_size throws if the file is missing, so the checks for 0 ask for a journal that is cut to
  // nothing but still there.
  const auto journal = [&] { return std::filesystem::file_size(path + "-wal"); };
  ASSERT_GT(journal(), 0u);
  // No events run between this and the check, so the journal must be emptied before the emit
  // returns.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(journal(), 0u);
  app.store().write("source14", "name 4");
  app.store().save();
  ASSERT_GT(journal(), 0u);
  // Coming to the front must leave the journal alone; only Inactive and Hidden empty it here.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_GT(journal(), 0u);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
  EXPECT_EQ(journal(), 0u);
  // The journal is empty by now, so what a second store reads comes from the main file.
  EXPECT_EQ(SqliteStore(path).find("source14"), "name 4");
}

}  // namespace
}  // namespace zr::ui

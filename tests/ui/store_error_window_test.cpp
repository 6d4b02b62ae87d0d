// A store that cannot be opened, as a user who started the app from the launcher meets it: a
// window names the file, the reason and what to do, and the app ends with status 1 once it is
// closed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "run_zone_remote.hpp"
#include "support/small_filesystem.hpp"

namespace zr::ui {
namespace {

namespace fs = std::filesystem;

// One case of the parameterised test below. `reason` is compared with the whole text shown, while
// `advice` only has to occur somewhere in it.
struct Unopenable {
  const char* name;
  // Puts the fault at `path` in `folder`, on `disk` if that is mounted; false: it cannot be made
  // here (root may write any file), and the case is skipped.
  std::function<bool(testing::SmallFilesystem& disk, const fs::path& folder,
                     const std::string& path)>
      make;
  std::string reason;
  QString advice;
};

// Asks the system instead of reading the mode bits: for root, access() grants writing to a file of
// mode 0444, which is how the chmod cases notice that their fault has no effect.
bool mayWrite(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// gtest finds this by argument-dependent lookup and prints the case's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const Unopenable& c, std::ostream* os) { *os << c.name; }

// The store error window's top-level window, once it shows.
QQuickWindow* errorWindow() {
  // Hidden windows are passed over, so a closed error window counts as none; the last check of the
  // test relies on that.
  for (QWindow* window : QGuiApplication::topLevelWindows())
    if (window->isVisible() && window->title() == QStringLiteral("Zone Remote cannot start"))
      return qobject_cast<QQuickWindow*>(window);
  return nullptr;
}

QString textOf(QQuickWindow* window, const char* name) {
  // An item that is not found gives a text such as "<no storeErrorFile>", so the comparison fails
  // with a readable message instead of a null pointer being read.
  auto* item = window->findChild<QQuickItem*>(QString::fromLatin1(name));
  return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

class StoreErrorWindowTest : public ::testing::TestWithParam<Unopenable> {
 protected:
  testing::SmallFilesystem disk_{1 << 20};
  QTemporaryDir dir_;
};

TEST_P(StoreErrorWindowTest, NamesTheFileTheReasonAndWhatToDoAndEndsWithStatusOne) {
  const fs::path folder = disk_.mounted() ? disk_.path() : fs::path(dir_.path().toStdString());
  const std::string path = (folder / "settings.db").string();
  // The fault has to be in place before runZoneRemote, which opens the store at `path`.
  if (!GetParam().make(disk_, folder, path))
    GTEST_SKIP() << (::geteuid() == 0 ? "root may write any file or folder"
                                      : "no disk of its own: " + disk_.why());

  QString file, reason, advice;
  // runZoneRemote blocks until the app ends, so the window can only be read from a timer that
  // fires meanwhile. The timer leaves its findings in these locals for the checks afterwards.
  bool shown = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    QQuickWindow* window = errorWindow();
    if (!window || !QTest::qWaitForWindowExposed(window)) return;
    // Stopped only once the window is exposed: until then each tick tries again, and afterwards
    // the window is read and clicked once.
    look.stop();
    shown = true;
    file = textOf(window, "storeErrorFile");
    reason = textOf(window, "storeErrorReason");
    advice = textOf(window, "storeErrorAdvice");
    window->grabWindow().save(QStringLiteral(ZR_SCREENSHOT_DIR "store_error_") +
                              QString::fromLatin1(GetParam().name) + QStringLiteral(".png"));
    auto* quit = window->findChild<QQuickItem*>(QStringLiteral("storeErrorQuit"));
    if (!quit) {
      window->close();
      return;
    }
    // The click needs window coordinates, the item's size is in its own. A button of 100 by 40 at
    // (50, 200) has its centre at (50, 20), which maps to (100, 220).
    const QPointF centre = quit->mapToScene({quit->width() / 2, quit->height() / 2});
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  });
  look.start(20);
  // Ends the wait should the window never show.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  // Status 99 cannot be mistaken for the expected 1, so a window that never shows fails the test
  // after 20 seconds instead of hanging it.
  QObject::connect(&giveUp, &QTimer::timeout, [] { QGuiApplication::exit(99); });
  giveUp.start(20000);

  EXPECT_EQ(runZoneRemote(AppOptions{path, "127.0.64.9", {}}), 1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(file.toStdString(), path);
  EXPECT_EQ(reason.toStdString(), GetParam().reason);
  EXPECT_TRUE(advice.contains(GetParam().advice)) << advice.toStdString();
  EXPECT_EQ(errorWindow(), nullptr);
}

// The names become part of the gtest names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreErrorWindowTest,
    ::testing::Values(
        Unopenable{"AFolderInItsPlace",
                   [](testing::SmallFilesystem&, const fs::path&, const std::string& path) {
                     return fs::create_directory(path);
                   },
                   "unable to open database file (Is a directory)",
                   QStringLiteral("A folder is where the file should be")},
        Unopenable{"AFileOnlyToRead",
                   [](testing::SmallFilesystem&, const fs::path&, const std::string& path) {
                     std::ofstream(path).close();
                     return ::chmod(path.c_str(), 0444) == 0 && !mayWrite(path);
                   },
                   "the file is read-only for this user", QStringLiteral("chmod u+rw")},
        Unopenable{"AFolderWithoutRights",
                   [](testing::SmallFilesystem&, const fs::path& folder, const std::string&) {
                     // Nothing is put at `path`: the store would have to create the file, which a
                     // folder of mode 0500 does not allow.
                     return ::chmod(folder.c_str(), 0500) == 0 && !mayWrite(folder);
                   },
                   "unable to open database file (Permission denied)",
                   QStringLiteral("chmod u+rw")},
        Unopenable{"ADiskOnlyToRead",
                   [](testing::SmallFilesystem& disk, const fs::path&, const std::string& path) {
                     // The file is made first, as nothing can be created once the disk is
                     // read-only. The reason shown equals that of AFileOnlyToRead; only the advice
                     // tells the two apart.
                     std::ofstream(path).close();
                     return disk.mounted() && disk.setReadOnly(true);
                   },
                   "the file is read-only for this user", QStringLiteral("not mounted read-only")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr::ui

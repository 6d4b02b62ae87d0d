/*
 * Checks that parsing the options without a store path puts the settings file in the app's folder
 * under XDG_DATA_HOME, and that the folders made for it are open to their owner alone.
 */
#include "app_options.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <filesystem>

namespace zr::ui {
namespace {

// The folder holds the settings and the log, which hold addresses and names.
TEST(AppOptions, TheAppDataFolderAndTheFoldersMadeAboveItAreTheUsersAloneWhateverTheUmask) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Not made here, so parseOptions() has to create this folder as well as the one inside it.
  const std::filesystem::path home = dir.filePath(QStringLiteral("share")).toStdString();
  const QByteArray before = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.string()));
  // A umask of 077 would turn 0777 into 0700 and hide a missing mode; with 0 the folders keep the
  // mode they were given.
  const mode_t umask = ::umask(0);
  const AppOptions options = parseOptions({QStringLiteral("zone-remote")});
  ::umask(umask);
  qputenv("XDG_DATA_HOME", before);

  const std::filesystem::path folder = home / QCoreApplication::applicationName().toStdString();
  EXPECT_EQ(options.storePath, (folder / "settings.db").string());
  for (const auto& made : {home, folder}) {
    struct stat about {};
    ASSERT_EQ(::stat(made.c_str(), &about), 0) << made;
    EXPECT_EQ(about.st_mode & 07777, 0700u) << made;
  }
}

}  // namespace
}  // namespace zr::ui

// The settings store against what can happen to its files while the app runs: removed, replaced,
// a disk that fills up or turns read-only, and whoever else may read them. A save is reported
// done only once it is in the file at the store's path.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlite_store.hpp"
#include "support/small_filesystem.hpp"
#include "support/temp_dir.hpp"

namespace zr {
namespace {

namespace fs = std::filesystem;

std::string nameKey(int n) { return "min_bt1" + std::to_string(n); }

// Writes and saves names first to last, as the rename panels do: one save per name.
void writeNames(SqliteStore& store, int first, int last) {
  for (int n = first; n <= last; ++n) {
    store.write(nameKey(n), "name " + std::to_string(n));
    store.save();
  }
}

// The names another process finds in the file at `path`, or the first one missing.
::testing::AssertionResult holdsNames(const std::string& path, int first, int last) {
  SqliteStore reopened(path);
  for (int n = first; n <= last; ++n)
    if (reopened.find(nameKey(n)) != "name " + std::to_string(n))
      return ::testing::AssertionFailure() << path << " lacks name " << n;
  return ::testing::AssertionSuccess();
}

unsigned mode(const fs::path& path) {
  struct stat about {};
  return ::stat(path.c_str(), &about) == 0 ? about.st_mode & 07777 : 0;
}

std::vector<fs::path> startingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  return found;
}

// A store whose folder the test may remove, with every notice it gives. As root the folder is on
// a small disk of its own, as the user's would be; elsewhere in a folder of the test's.
class StoreFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.mounted()) std::printf("in %s: %s\n", dir_.path().c_str(), disk_.why().c_str());
  }
  void open() {
    store_ = std::make_unique<SqliteStore>(path_);
    store_->onNotice([this](const std::string& text) { told_.push_back(text); });
  }

  testing::SmallFilesystem disk_{1 << 20};
  testing::TempDir dir_{"zr-store-files"};
  fs::path folder_ = (disk_.mounted() ? disk_.path() : dir_.path()) / "zone-remote";
  std::string path_ = (folder_ / "settings.db").string();
  std::unique_ptr<SqliteStore> store_;
  std::vector<std::string> told_;
};

struct Loss {
  const char* name;
  std::function<void(const std::string& path)> apply;
  bool replaced;
};

void PrintTo(const Loss& loss, std::ostream* os) { *os << loss.name; }

class LostFileTest : public StoreFilesTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(LostFileTest, TheNextSaveWritesEveryValueAtThePathAgainAndSaysSoOnce) {
  fs::create_directory(folder_);
  open();
  writeNames(*store_, 1, 200);
  GetParam().apply(path_);

  writeNames(*store_, 201, 250);
  ASSERT_EQ(told_.size(), 1u);
  const std::string written = "The settings file " + path_ + " was " +
                              (GetParam().replaced ? "replaced" : "removed") +
                              " while the app ran; it has been written again with every setting";
  if (GetParam().replaced) {
    const auto kept = startingWith(folder_, "settings.db.replaced-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(told_[0], written + ", and the file found there is kept as " + kept[0].string());
    EXPECT_EQ(SqliteStore(kept[0].string()).find("IP_CK"), "127.0.21.9");
  } else {
    EXPECT_EQ(told_[0], written);
  }
  // Written without being closed: another process finds everything at the path.
  EXPECT_TRUE(holdsNames(path_, 1, 250));
  store_.reset();
  EXPECT_TRUE(holdsNames(path_, 1, 250));
  EXPECT_EQ(told_.size(), 1u);
  EXPECT_EQ(mode(path_), 0600u);
  EXPECT_EQ(mode(folder_), GetParam().name == std::string("FolderRemoved") ? 0700u : 0755u);
}

INSTANTIATE_TEST_SUITE_P(
    StoreFiles, LostFileTest,
    ::testing::Values(
        Loss{"FileRemoved", [](const std::string& path) { fs::remove(path); }, false},
        Loss{"FileAndJournalsRemoved",
             [](const std::string& path) {
               for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
             },
             false},
        Loss{"FolderRemoved",
             [](const std::string& path) { fs::remove_all(fs::path(path).parent_path()); }, false},
        Loss{"FileReplaced",
             [](const std::string& path) {
               const std::string other = path + ".other";
               {
                 SqliteStore replacement(other);
                 replacement.write("IP_CK", "127.0.21.9");
                 replacement.save();
               }
               fs::rename(other, path);
             },
             true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFilesTest, WhatTheStoreMakesOnlyItsUserMayReadWhateverTheUmask) {
  struct RestoreUmask {
    ~RestoreUmask() { ::umask(before); }
    mode_t before = ::umask(0022);
  } restore;
  for (const mode_t umask : {0000, 0022, 0277}) {
    ::umask(umask);
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    open();
    writeNames(*store_, 1, 3);
    for (const char* suffix : {"", "-wal", "-shm"})
      EXPECT_EQ(mode(path_ + suffix), 0600u) << suffix << " under umask " << umask;
    fs::remove_all(folder_);
    writeNames(*store_, 4, 4);
    EXPECT_EQ(mode(folder_), 0700u) << "under umask " << umask;
    EXPECT_EQ(mode(path_), 0600u) << "under umask " << umask;
    store_.reset();
    fs::remove_all(folder_);
  }
}

TEST_F(StoreFilesTest, ASaveThatCannotReachThePathFailsAndSaysSoOnceUntilOneDoes) {
  fs::create_directory(folder_);
  open();
  writeNames(*store_, 1, 20);

  // Where the folder was, a file: nothing can be made there.
  fs::remove_all(folder_);
  std::ofstream(folder_) << "not a folder";
  const std::string cannot = "was removed and cannot be written again (Not a directory)";
  for (int n = 21; n <= 23; ++n) {
    store_->write(nameKey(n), "name " + std::to_string(n));
    try {
      store_->save();
      ADD_FAILURE() << "save " << n << " reported done";
    } catch (const StoreError& error) {
      EXPECT_EQ(error.path, path_);
      EXPECT_EQ(error.reason, cannot);
    }
  }
  ASSERT_EQ(told_.size(), 1u);
  EXPECT_EQ(told_[0], "Settings can no longer be saved: " + path_ + " " + cannot);

  fs::remove(folder_);
  writeNames(*store_, 24, 24);
  ASSERT_EQ(told_.size(), 2u);
  EXPECT_EQ(told_[1], "The settings file " + path_ +
                          " was removed while the app ran; it has been written again with every "
                          "setting");
  // What the failed saves held was kept, and reached the file with the next one.
  EXPECT_TRUE(holdsNames(path_, 1, 24));
}

// On a disk of its own, which fills up or turns read-only: needs root for the private tmpfs.
class SmallDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.mounted()) GTEST_SKIP() << disk_.why();
  }
  // Takes all but `left` bytes of the disk.
  void fill(std::uintmax_t left = 0) {
    {
      std::ofstream out(filler_, std::ios::binary);
      const std::string block(4096, 'f');
      while (out << block && out.flush()) {
      }
    }
    fs::resize_file(filler_, fs::file_size(filler_) - std::min(left, fs::file_size(filler_)));
  }

  testing::SmallFilesystem disk_{1 << 20};
  fs::path folder_ = disk_ / "zone-remote";
  std::string path_ = (folder_ / "settings.db").string();
  std::string filler_ = (disk_ / "filler").string();
};

TEST_F(SmallDiskTest, AStoreOnAReadOnlyDiskCannotBeOpenedAndSaysWhy) {
  fs::create_directory(folder_);
  { SqliteStore store(path_); }
  ASSERT_TRUE(disk_.setReadOnly(true));
  try {
    SqliteStore store(path_);
    ADD_FAILURE() << "opened a store that cannot be saved";
  } catch (const StoreError& error) {
    EXPECT_EQ(error.path, path_);
    EXPECT_EQ(error.reason, "the file is read-only for this user");
  }
  ASSERT_TRUE(disk_.setReadOnly(false));
}

std::uintmax_t sizeOr0(const std::string& path) {
  std::error_code absent;
  const auto size = fs::file_size(path, absent);
  return absent ? 0 : size;
}

TEST_F(SmallDiskTest, AWriteLostWithAFailedSaveIsNotReadBackAndTheOthersStay) {
  fs::create_directory(folder_);
  SqliteStore store(path_);
  writeNames(store, 1, 6);
  std::map<std::string, std::optional<std::string>> saved;
  for (int zone = 1; zone <= 6; ++zone) saved[nameKey(zone)] = store.find(nameKey(zone));
  fill(3 * 4096);
  const std::string name(1000, 'n');
  std::optional<std::string> lost;
  for (int i = 0; i < 200 && !lost; ++i) {
    const std::string key = nameKey(1 + i % 6);
    store.write(key, name + std::to_string(i));
    try {
      store.save();
      saved[key] = name + std::to_string(i);
    } catch (const StoreError&) {
      lost = key;
    }
  }
  ASSERT_TRUE(lost) << "the disk never filled";
  for (const auto& [key, value] : saved) EXPECT_EQ(store.find(key), value) << key;
}

TEST_F(SmallDiskTest, AfterTheDiskFillsAndSpaceReturnsSavesGoOnAndTheJournalStaysSmall) {
  fs::create_directory(folder_);
  SqliteStore store(path_);
  writeNames(store, 1, 6);
  fill(3 * 4096);
  const std::string name(1000, 'n');
  int failed = 0;
  for (int i = 0; i < 200 && failed == 0; ++i) {
    store.write(nameKey(1 + i % 6), name + std::to_string(i));
    try {
      store.save();
    } catch (const StoreError& error) {
      EXPECT_EQ(error.reason, "database or disk is full");
      ++failed;
    }
  }
  ASSERT_EQ(failed, 1) << "the disk never filled";

  fs::remove(filler_);
  const std::string wal = path_ + "-wal";
  std::uintmax_t largest = 0;
  // Four times the disk, had the journal kept every one.
  for (int i = 0; i < 1000; ++i) {
    store.write(nameKey(1 + i % 6), name + std::to_string(i));
    ASSERT_NO_THROW(store.save()) << "save " << i;
    largest = std::max(largest, sizeOr0(wal));
  }
  EXPECT_LE(largest, 2u * SqliteStore::kJournalLimitBytes);
  store.checkpoint();
  EXPECT_EQ(sizeOr0(wal), 0u);
  EXPECT_EQ(store.find(nameKey(4)), name + "999");
}

}  // namespace
}  // namespace zr

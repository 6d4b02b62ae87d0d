/*
 * Exercises the settings store against real SQLite files in a temporary directory. Several tests
 * write through one store and read through another, so what they see came from the file; a raw
 * connection stands in for a second process where commit and locking matter. The damage tests
 * plant a broken file at the store's path before opening it and expect it to be renamed, reported
 * in a notice and replaced by an empty store, whereas a path that cannot be opened at all throws.
 */
#include "platform/sqlite_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/temp_dir.hpp"

namespace zr {
namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, std::string>>;

// The keys are all different, because the count of rows is later compared with the size of this
// list. One value is empty, which must come back as an empty string and not as a missing entry.
const Entries kAwkwardEntries = {
    {"切換變數1列表", "1"},
    {"127.0.0.1紀錄名稱m1", "客廳"},
    {"min_bt27", "Kitchen"},
    {"source11", ""},
    {"name01", "Bob's \"den\""},
    {"'; DROP TABLE settings; --", "x' OR '1'='1"},
    {"key with\nnewline", "value\r\nwith CR LF"},
};

class SqliteStoreTest : public ::testing::Test {
 protected:
  testing::TempDir dir_{"zr-store"};
  std::string path_ = (dir_ / "settings.db").string();
};

// A second connection, as another process would see the file.
class RawConnection {
 public:
  // Opens without SQLITE_OPEN_CREATE, so a store must have made the file first. The handle is kept
  // even if opening fails, because SQLite normally hands one out then as well and it has to be
  // closed.
  explicit RawConnection(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(db);
  }
  bool execute(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  std::vector<std::string> column(const char* sql) {
    std::vector<std::string> rows;
    sqlite3_exec(
        db_.get(), sql,
        [](void* out, int, char** values, char**) {
          static_cast<std::vector<std::string>*>(out)->emplace_back(values[0]);
          return 0;
        },
        &rows, nullptr);
    return rows;
  }

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  std::unique_ptr<sqlite3, Close> db_;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopeningCharacterForCharacter) {
  {
    SqliteStore store(path_);
    for (const auto& [key, value] : kAwkwardEntries) {
      store.write(key, value);
      store.save();
    }
  }
  SqliteStore reopened(path_);
  for (const auto& [key, value] : kAwkwardEntries) {
    EXPECT_EQ(reopened.find(key), value) << key;
  }
  EXPECT_EQ(RawConnection(path_).column("SELECT count(*) FROM settings"),
            std::vector<std::string>{std::to_string(kAwkwardEntries.size())});
}

// min_bt1% and min_bt1_ would match min_bt11 under LIKE, and other near misses would match if case
// or trailing spaces were ignored. read() returns its fallback exactly where find() has nothing.
TEST_F(SqliteStoreTest, LookupIsExactAndLiteral) {
  SqliteStore store(path_);
  store.write("min_bt11", "Lounge");
  store.write("'; DROP TABLE settings; --", "kept");
  store.save();
  const std::vector<std::string> kAbsent = {"min_bt1%",  "min_bt1_",    "MIN_BT11",
                                            "min_bt11 ", "' OR '1'='1", ""};
  for (const auto& key : kAbsent) {
    EXPECT_EQ(store.find(key), std::nullopt) << key;
    EXPECT_EQ(store.read(key, "ZONE1"), "ZONE1") << key;
  }
  EXPECT_EQ(store.read("min_bt11", "ZONE1"), "Lounge");
  EXPECT_EQ(store.read("'; DROP TABLE settings; --", "gone"), "kept");
}

TEST_F(SqliteStoreTest, LaterWriteReplacesValueAcrossSessions) {
  {
    SqliteStore store(path_);
    store.write("IP_CK", "127.0.20.1");
    store.save();
  }
  {
    SqliteStore store(path_);
    store.write("IP_CK", "127.0.20.2");
    store.save();
    EXPECT_EQ(store.read("IP_CK", "192.168.0.0"), "127.0.20.2");
  }
  EXPECT_EQ(SqliteStore(path_).read("IP_CK", "192.168.0.0"), "127.0.20.2");
}

// A write is seen at once by the store that made it, but sits in an open transaction until save().
// With the journal in WAL mode the other connection can read meanwhile and gets the old state,
// here no row.
TEST_F(SqliteStoreTest, SaveCommitsWhatOtherConnectionsSee) {
  SqliteStore store(path_);
  RawConnection other(path_);
  EXPECT_EQ(other.column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});

  store.write("ATIP", "127.0.20.3");
  EXPECT_EQ(store.find("ATIP"), "127.0.20.3");
  EXPECT_EQ(other.column("SELECT value FROM settings WHERE key = 'ATIP'"),
            std::vector<std::string>{});

  store.save();
  EXPECT_EQ(other.column("SELECT value FROM settings WHERE key = 'ATIP'"),
            std::vector<std::string>{"127.0.20.3"});
}

// There is no save() here: the destructor has to commit, or the last change before closing would
// be lost.
TEST_F(SqliteStoreTest, ClosingCommitsAnUnsavedWrite) {
  {
    SqliteStore store(path_);
    store.write("partymode_ck02", "1");
  }
  EXPECT_EQ(SqliteStore(path_).find("partymode_ck02"), "1");
}

// The operating system refuses to open these paths as files, so there is nothing to move aside and
// the constructor throws. The reason joins SQLite's message with the system's own error text.
TEST_F(SqliteStoreTest, UnusableFileGivesAnErrorNamingIt) {
  const fs::path directory = dir_ / "a-directory";
  fs::create_directory(directory);
  struct Case {
    std::string what;
    std::string path;
    std::string reason;
  };
  const std::vector<Case> kCases = {
      {"missing directory", (dir_.path() / "missing" / "settings.db").string(),
       "unable to open database file (No such file or directory)"},
      {"directory", directory.string(), "unable to open database file (Is a directory)"},
  };
  for (const auto& c : kCases) {
    try {
      SqliteStore store(c.path);
      ADD_FAILURE() << c.what << ": opened";
    } catch (const StoreError& error) {
      EXPECT_EQ(std::string(error.what()), "settings store " + c.path + ": " + c.reason) << c.what;
    }
  }
}

void overwrite(const fs::path& path, std::size_t offset, const std::string& bytes) {
  // Both in and out are needed: out alone would empty the file, and only the chosen bytes may
  // change.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out << bytes;
}

// Files in `dir` whose name starts with `prefix`.
std::vector<fs::path> startingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
  std::string reason;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// A real store of several pages, closed, so that everything is in the main file.
void fillStore(const std::string& path) {
  SqliteStore store(path);
  for (int i = 0; i < 300; ++i) store.write("min_bt" + std::to_string(i), std::string(40, 'n'));
  store.save();
}

// The fixed start value gives the same bytes on each run, and a shorter result is a prefix of a
// longer one. The top byte is taken because the low bits of such a generator repeat after short
// cycles.
std::string pseudoRandom(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : bytes) c = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
  return bytes;
}

class DamagedStoreTest : public SqliteStoreTest,
                         public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideUnderADatedNameKeptWholeAndAFreshStoreStarts) {
  GetParam().damage(path_);
  const std::string damagedBytes = testing::fileBytes(path_);
  std::string notice;
  {
    SqliteStore store(path_);
    ASSERT_TRUE(store.notice().has_value());
    notice = *store.notice();
    EXPECT_EQ(store.find("min_bt1"), std::nullopt);
    store.write("IP_CK", "127.0.20.1");
    store.save();
  }
  auto kept = startingWith(dir_.path(), "settings.db.damaged-");
  // The journal SQLite had begun beside the damaged file goes with it.
  std::erase_if(kept, [](const fs::path& file) { return file.string().ends_with("-wal"); });
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(notice, "The settings were damaged (" + GetParam().reason +
                        ") and have been started afresh; the old file is kept as " +
                        kept[0].string());
  EXPECT_EQ(kept[0].filename().string().size(), std::string("settings.db.damaged-").size() + 15);
  EXPECT_EQ(testing::fileBytes(kept[0]), damagedBytes);

  SqliteStore reopened(path_);
  EXPECT_EQ(reopened.notice(), std::nullopt);
  EXPECT_EQ(reopened.find("IP_CK"), "127.0.20.1");
}

INSTANTIATE_TEST_SUITE_P(
    SqliteStore, DamagedStoreTest,
    ::testing::Values(DamageCase{"RandomBytes",
                                 [](const std::string& path) {
                                   std::ofstream(path, std::ios::binary) << pseudoRandom(8192);
                                 },
                                 "file is not a database"},
                      DamageCase{"TextFile",
                                 [](const std::string& path) {
                                   std::ofstream(path)
                                       << "These are not the settings you are looking for, "
                                          "but they are long enough to fill a header.\n";
                                 },
                                 "file is not a database"},
                      DamageCase{"GarbledPages",
                                 [](const std::string& path) {
                                   fillStore(path);
                                   // Bytes 4096 to 12287 are replaced. The header at the start
                                   // stays readable, so SQLite accepts the file as a database and
                                   // fails only on its pages.
                                   overwrite(path, 4096, pseudoRandom(8192));
                                 },
                                 "database disk image is malformed"},
                      DamageCase{"CutShort",
                                 [](const std::string& path) {
                                   fillStore(path);
                                   // The header survives in the first half but pages it counts on
                                   // do not, which gives the same message as garbled pages.
                                   fs::resize_file(path, fs::file_size(path) / 2);
                                 },
                                 "database disk image is malformed"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two damaged files and the one journal make three. The journal has to take the damaged file's new
// name plus -wal, because SQLite finds a journal by that name, and one left behind would sit
// beside the fresh database.
TEST_F(SqliteStoreTest, EachDamageKeepsItsOwnFileAndTheJournalGoesWithIt) {
  const std::string first = pseudoRandom(4096);
  std::ofstream(path_, std::ios::binary) << first;
  std::ofstream(path_ + "-wal", std::ios::binary) << "the first journal";
  { SqliteStore store(path_); }
  // The path now holds the fresh store from the step before, so this damages that one. The second
  // rename comes right after the first, yet must not overwrite the file already kept.
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << "second damage";
  { SqliteStore store(path_); }

  const auto kept = startingWith(dir_.path(), "settings.db.damaged-");
  ASSERT_EQ(kept.size(), 3u);
  std::map<std::string, std::string> contents;
  for (const auto& file : kept) contents[file.filename().string()] = testing::fileBytes(file);
  const auto withContent = [&](const std::string& bytes) {
    for (const auto& [name, content] : contents)
      if (content == bytes) return name;
    return std::string("none");
  };
  EXPECT_NE(withContent(first), withContent("second damage"));
  EXPECT_EQ(withContent("the first journal"), withContent(first) + "-wal");
  SqliteStore fresh(path_);
  EXPECT_EQ(fresh.notice(), std::nullopt);
}

TEST_F(SqliteStoreTest, FailedWriteLosesNothingAlreadyStored) {
  SqliteStore store(path_);
  store.write("IP_CK", "127.0.20.1");
  store.save();

  RawConnection other(path_);
  // In WAL mode this lock stops other writers but not readers, so the write throws while find()
  // still returns the committed value.
  ASSERT_TRUE(other.execute("BEGIN EXCLUSIVE"));
  try {
    store.write("IP_CK", "127.0.20.2");
    ADD_FAILURE() << "write went through a held lock";
  } catch (const StoreError& error) {
    EXPECT_EQ(std::string(error.what()), "settings store " + path_ + ": database is locked");
  }
  EXPECT_EQ(store.find("IP_CK"), "127.0.20.1");
  // The lock has to go before the store writes again; that write then shows that the failed one
  // left the store usable.
  ASSERT_TRUE(other.execute("ROLLBACK"));

  store.write("ATIP", "127.0.20.4");
  store.save();
  SqliteStore reopened(path_);
  EXPECT_EQ(reopened.find("IP_CK"), "127.0.20.1");
  EXPECT_EQ(reopened.find("ATIP"), "127.0.20.4");
}

}  // namespace
}  // namespace zr

#include "platform/sqlite_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/private_files.hpp"

namespace zr {
namespace {

namespace fs = std::filesystem;

// Leaves a statement ready for its next use, also when the step threw.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() { sqlite3_reset(statement_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

constexpr std::array kJournalSuffixes = {"-wal", "-shm", "-journal"};

bool inMemory(const std::string& path) { return path.empty() || path == ":memory:"; }

// Makes what was written to `path` durable before it is renamed into place.
void syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const std::error_code failure(errno, std::generic_category());
    if (fd >= 0) ::close(fd);
    throw fs::filesystem_error("cannot sync", path, failure);
  }
  ::close(fd);
}

// The settings fill a few pages. By default SQLite gives each connection 20 cache pages at once
// and writes to every one of them; without that, a page is taken when one is needed. Set before
// SQLite starts, so once for the process.
void takeCachePagesAsNeeded() {
  [[maybe_unused]] static const int configured =
      sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
}

}  // namespace

// Closed once its last statement is finalized too, whichever goes first.
void SqliteStore::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  try {
    connect(connection_);
  } catch (const Damaged& damaged) {
    const std::string kept = keptName("damaged");
    // Closing the connection may delete the journals, so they are copied while it is open.
    keepJournals(kept);
    connection_ = {};
    moveAside(kept);
    notice_ = "The settings were damaged (" + damaged.reason +
              ") and have been started afresh; the old file is kept as " + kept;
    connect(connection_);
  }
}

void SqliteStore::connect(Connection& connection) const {
  takeCachePagesAsNeeded();
  if (!inMemory(path_)) {
    try {
      createPrivateFile(path_);
    } catch (const fs::filesystem_error& failure) {
      throw StoreError(path_, "unable to open database file (" + failure.code().message() + ")");
    }
  }
  sqlite3* db = nullptr;
  const int code =
      sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection.db.reset(db);
  if (code != SQLITE_OK) throw error(db);
  // SQLite falls back to reading a file it may not write; every save would then fail.
  if (sqlite3_db_readonly(db, "main") == 1)
    throw StoreError(path_, "the file is read-only for this user");
  sqlite3_busy_timeout(db, 1000);
  const auto execute = [this, db](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw error(db);
  };
  const auto prepare = [this, db](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    Statement owned(statement);
    if (prepared != SQLITE_OK) throw error(db);
    return owned;
  };
  try {
    execute("PRAGMA journal_mode = WAL");
    // A save must survive a power cut, not only a crash of the app.
    execute("PRAGMA synchronous = FULL");
    // The settings fill a few pages; a cache of SQLite's default 2 MB would only keep whatever
    // outsized value was read last.
    execute("PRAGMA cache_size = -256");
    // The journal gives back its space after a checkpoint: on a full disk a journal that stayed
    // large would soon fill the space freed again.
    execute(("PRAGMA journal_size_limit = " + std::to_string(kJournalLimitBytes)).c_str());
    execute(("PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointPages)).c_str());
    execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    // Damage in a page the statements above did not read shows here, not in the middle of a run.
    const Statement check = prepare("PRAGMA quick_check");
    if (sqlite3_step(check.get()) != SQLITE_ROW) throw error(db);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok")
      throw Damaged(path_, sqlite3_errstr(SQLITE_CORRUPT));
  } catch (const Damaged&) {
    throw;
  } catch (const StoreError&) {
    const int primary = sqlite3_errcode(db) & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
      throw Damaged(path_, sqlite3_errmsg(db));
    throw;
  }
  connection.select = prepare("SELECT value FROM settings WHERE key = ?1");
  connection.upsert = prepare(
      "INSERT INTO settings (key, value) VALUES (?1, ?2) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
}

std::string SqliteStore::keptName(const std::string& why) const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
  const std::string dated = path_ + "." + why + "-" + stamp.data();
  std::string kept = dated;
  for (int n = 2; fs::exists(kept); ++n) kept = dated + "-" + std::to_string(n);
  return kept;
}

void SqliteStore::keepJournals(const std::string& kept) const {
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::string journal = path_ + suffix;
    std::error_code failure;
    if (fs::exists(journal)) fs::copy_file(journal, kept + suffix, failure);
    if (failure) throw StoreError(journal, "cannot be kept: " + failure.message());
  }
}

void SqliteStore::moveAside(const std::string& kept) const {
  std::error_code failure;
  fs::rename(path_, kept, failure);
  if (failure)
    throw StoreError(path_, "is damaged and cannot be moved aside: " + failure.message());
  // What is left of the journals belongs to the damaged file; the fresh one would read it.
  removeJournals();
}

void SqliteStore::removeJournals() const {
  for (const char* suffix : kJournalSuffixes) {
    std::error_code failure;
    fs::remove(path_ + suffix, failure);
    if (failure) throw StoreError(path_ + suffix, "cannot be removed: " + failure.message());
  }
}

SqliteStore::~SqliteStore() {
  if (sqlite3_get_autocommit(db()) == 0 &&
      sqlite3_exec(db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    rollBack();
  }
  try {
    keepAtPath(false);
  } catch (const StoreError&) {
    // Nothing is left to report to: the save before this one already told the user.
    return;
  }
}

std::string SqliteStore::read(const std::string& key, const std::string& fallback) {
  return find(key).value_or(fallback);
}

std::optional<std::string> SqliteStore::find(const std::string& key) {
  if (const auto known = known_.find(key); known != known_.end()) return known->second;
  sqlite3_stmt* statement = connection_.select.get();
  const ResetOnExit reset(statement);
  if (!bind(statement, 1, key)) throw error();
  const int code = sqlite3_step(statement);
  std::optional<std::string> value;
  if (code == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const int size = sqlite3_column_bytes(statement, 0);
    value = text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
  } else if (code != SQLITE_DONE) {
    throw error();
  }
  known_.emplace(key, value);
  return value;
}

void SqliteStore::write(const std::string& key, const std::string& value) {
  if (sqlite3_get_autocommit(db()) != 0) execute("BEGIN IMMEDIATE");
  sqlite3_stmt* statement = connection_.upsert.get();
  const ResetOnExit reset(statement);
  if (!bind(statement, 1, key) || !bind(statement, 2, value) ||
      sqlite3_step(statement) != SQLITE_DONE) {
    const StoreError failure = error();
    rollBack();
    throw failure;
  }
  known_.insert_or_assign(key, value);
}

void SqliteStore::save() {
  if (sqlite3_get_autocommit(db()) == 0 &&
      sqlite3_exec(db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const StoreError failure = error();
    rollBack();
    throw failure;
  }
  keepAtPath(true);
}

void SqliteStore::checkpoint() {
  if (sqlite3_wal_checkpoint_v2(db(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
      SQLITE_OK)
    throw error();
}

bool SqliteStore::moved() const {
  int moved = 0;
  // An in-memory store has no file and answers SQLITE_NOTFOUND.
  return sqlite3_file_control(db(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
         moved != 0;
}

void SqliteStore::keepAtPath(bool tell) {
  if (!moved()) {
    toldUnsaved_ = false;
    return;
  }
  try {
    const std::string done = remake();
    toldUnsaved_ = false;
    if (tell && tell_) tell_(done);
  } catch (const StoreError& failure) {
    if (tell && tell_ && !toldUnsaved_)
      tell_("Settings can no longer be saved: " + path_ + " " + failure.reason);
    toldUnsaved_ = true;
    throw;
  }
}

// The connection goes on writing to a file that is no longer at the path, and would take what
// it holds along when it closes. Everything is copied into a fresh file beside the path, which
// then takes the path; until then the connection is left as it was, so a failure loses nothing.
std::string SqliteStore::remake() {
  const fs::path path(path_);
  std::error_code absent;
  const bool replaced = fs::exists(fs::symlink_status(path, absent));
  const std::string what = replaced ? "was replaced" : "was removed";
  const auto cannot = [&](const std::string& why) {
    return StoreError(path_, what + " and cannot be written again (" + why + ")");
  };
  const std::string fresh = path_ + ".fresh";
  try {
    createPrivateFolders(path.parent_path());
    fs::remove(fresh);
    createPrivateFile(fresh);
  } catch (const fs::filesystem_error& failure) {
    throw cannot(failure.code().message());
  }
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db(), "VACUUM INTO ?1", -1, &raw, nullptr);
  const Statement copy(raw);
  if (!copy || !bind(copy.get(), 1, fresh) || sqlite3_step(copy.get()) != SQLITE_DONE) {
    const StoreError failure = error();
    std::error_code ignored;  // the copy is incomplete; the next save starts another
    fs::remove(fresh, ignored);
    throw cannot(failure.reason);
  }
  std::string kept;
  try {
    syncFile(fresh);
    // The journals at the path are this connection's: a file put in its place by a copy or a
    // rename comes without any. They would be read into the fresh file, or into the kept one.
    if (replaced) {
      kept = keptName("replaced");
      fs::rename(path, kept);
    }
    removeJournals();
    fs::rename(fresh, path);
    syncFile(path.parent_path().empty() ? "." : path.parent_path().string());
  } catch (const fs::filesystem_error& failure) {
    throw cannot(failure.code().message());
  }
  Connection reopened;
  connect(reopened);
  connection_ = std::move(reopened);
  const std::string told = "The settings file " + path_ + " " + what +
                           " while the app ran; it has been written again with every setting";
  return replaced ? told + ", and the file found there is kept as " + kept : told;
}

StoreError SqliteStore::error(sqlite3* db) const {
  std::string reason = sqlite3_errmsg(db);
  // SQLite's text for a file it cannot open or read says nothing of why.
  const int primary = sqlite3_errcode(db) & 0xFF;
  if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && sqlite3_system_errno(db) != 0)
    reason += std::string(" (") + std::strerror(sqlite3_system_errno(db)) + ")";
  return StoreError(path_, reason);
}

void SqliteStore::execute(const char* sql) {
  if (sqlite3_exec(db(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw error();
}

bool SqliteStore::bind(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

// Called after a failure has been captured; what a failed rollback would add is only noise.
void SqliteStore::rollBack() {
  // The writes since the last save are gone, and with them what was known of their keys.
  known_.clear();
  if (sqlite3_get_autocommit(db()) == 0) {
    sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace zr

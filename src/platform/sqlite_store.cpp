#include "platform/sqlite_store.hpp"

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace zr {
namespace {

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

}  // namespace

void SqliteStore::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close(db); }

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  try {
    open();
  } catch (const Damaged& damaged) {
    const std::string kept = keptName();
    // Closing the connection may delete the journals, so they are copied while it is open.
    keepJournals(kept);
    select_.reset();
    upsert_.reset();
    db_.reset();
    moveAside(kept);
    notice_ = "The settings were damaged (" + damaged.reason +
              ") and have been started afresh; the old file is kept as " + kept;
    open();
  }
}

void SqliteStore::open() {
  sqlite3* db = nullptr;
  const int code =
      sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);
  if (code != SQLITE_OK) throw error();
  sqlite3_busy_timeout(db, 1000);
  try {
    execute("PRAGMA journal_mode = WAL");
    // A save must survive a power cut, not only a crash of the app.
    execute("PRAGMA synchronous = FULL");
    execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    // Damage in a page the statements above did not read shows here, not in the middle of a run.
    const Statement check = prepare("PRAGMA quick_check");
    if (sqlite3_step(check.get()) != SQLITE_ROW) throw error();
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
  select_ = prepare("SELECT value FROM settings WHERE key = ?1");
  upsert_ = prepare(
      "INSERT INTO settings (key, value) VALUES (?1, ?2) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
}

std::string SqliteStore::keptName() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
  const std::string dated = path_ + ".damaged-" + stamp.data();
  std::string kept = dated;
  for (int n = 2; std::filesystem::exists(kept); ++n) kept = dated + "-" + std::to_string(n);
  return kept;
}

void SqliteStore::keepJournals(const std::string& kept) const {
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::string journal = path_ + suffix;
    std::error_code failure;
    if (std::filesystem::exists(journal))
      std::filesystem::copy_file(journal, kept + suffix, failure);
    if (failure)
      throw StoreError("settings store " + journal + " cannot be kept: " + failure.message());
  }
}

void SqliteStore::moveAside(const std::string& kept) const {
  std::error_code failure;
  std::filesystem::rename(path_, kept, failure);
  if (failure)
    throw StoreError("settings store " + path_ +
                     " is damaged and cannot be moved aside: " + failure.message());
  // What is left of the journals belongs to the damaged file; the fresh one would read it.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::remove(path_ + suffix, failure);
    if (failure)
      throw StoreError("settings store " + path_ + suffix +
                       " cannot be removed: " + failure.message());
  }
}

SqliteStore::~SqliteStore() {
  if (sqlite3_get_autocommit(db_.get()) == 0 &&
      sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    rollBack();
  }
}

std::string SqliteStore::read(const std::string& key, const std::string& fallback) {
  return find(key).value_or(fallback);
}

std::optional<std::string> SqliteStore::find(const std::string& key) {
  sqlite3_stmt* statement = select_.get();
  const ResetOnExit reset(statement);
  if (!bind(statement, 1, key)) throw error();
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) return std::nullopt;
  if (code != SQLITE_ROW) throw error();
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  const int size = sqlite3_column_bytes(statement, 0);
  return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

void SqliteStore::write(const std::string& key, const std::string& value) {
  if (sqlite3_get_autocommit(db_.get()) != 0) execute("BEGIN IMMEDIATE");
  sqlite3_stmt* statement = upsert_.get();
  const ResetOnExit reset(statement);
  if (!bind(statement, 1, key) || !bind(statement, 2, value) ||
      sqlite3_step(statement) != SQLITE_DONE) {
    const StoreError failure = error();
    rollBack();
    throw failure;
  }
}

void SqliteStore::save() {
  if (sqlite3_get_autocommit(db_.get()) != 0) return;
  if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const StoreError failure = error();
    rollBack();
    throw failure;
  }
}

StoreError SqliteStore::error() const {
  return StoreError("settings store " + path_ + ": " + sqlite3_errmsg(db_.get()));
}

void SqliteStore::execute(const char* sql) {
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw error();
}

SqliteStore::Statement SqliteStore::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr);
  Statement owned(statement);
  if (code != SQLITE_OK) throw error();
  return owned;
}

bool SqliteStore::bind(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

// Called after a failure has been captured; what a failed rollback would add is only noise.
void SqliteStore::rollBack() {
  if (sqlite3_get_autocommit(db_.get()) == 0) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace zr

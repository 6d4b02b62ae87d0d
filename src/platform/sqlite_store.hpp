#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace zr {

// The settings store in one SQLite table. A write opens a transaction that the next save commits;
// reads see pending writes, and closing the store commits what is still pending. A key once read or
// written is answered from memory after that: the store is the file's only writer while it is
// open, and a frame reads several keys, each of which would otherwise start a read transaction.
//
// A save is reported done only once it is in the file at the store's path: when that file was
// removed or replaced while the app ran, the save writes every value the store holds into a fresh
// file there (a file found in its place is kept under a dated name) and tells the user; when
// that cannot be done, the save throws and the user is told once until a save succeeds again.
class SqliteStore : public Store {
 public:
  // The journal is truncated to this size after each checkpoint...
  static constexpr int kJournalLimitBytes = 64 * 1024;
  // ...and a commit that leaves this many pages in it runs one.
  static constexpr int kCheckpointPages = 16;

  // A file that SQLite finds is no database, or a damaged one, is moved aside under a dated name
  // (with its journal files) and a fresh store is started; notice() then says so. A file that
  // cannot be opened, cannot be written or cannot be moved aside throws a StoreError naming it.
  // A file the store makes, and its journals, only the user may read.
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::string read(const std::string& key, const std::string& fallback) override;
  std::optional<std::string> find(const std::string& key) override;
  void write(const std::string& key, const std::string& value) override;
  void save() override;

  // What the user should be told about the store, once: set when a damaged file was moved aside.
  const std::optional<std::string>& notice() const { return notice_; }
  // Called with what the user must be told later: the file was written again after it was
  // removed or replaced, or saves no longer reach it.
  void onNotice(std::function<void(const std::string&)> tell) { tell_ = std::move(tell); }

  // Moves what the journal holds into the file and empties the journal. Throws StoreError.
  void checkpoint();

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
  // Statements go before the database they belong to.
  struct Connection {
    std::unique_ptr<sqlite3, CloseDatabase> db;
    Statement select;
    Statement upsert;
  };

  struct Damaged : StoreError {
    using StoreError::StoreError;
  };

  // Opens the file at the path into `connection`, which is left open when this throws, so that
  // its journals can still be kept.
  void connect(Connection& connection) const;
  sqlite3* db() const { return connection_.db.get(); }
  // A dated name beside the store that no file has yet: `why` is "damaged" or "replaced".
  std::string keptName(const std::string& why) const;
  void keepJournals(const std::string& kept) const;
  void moveAside(const std::string& kept) const;
  void removeJournals() const;
  // The file at the path is not the one this connection writes to.
  bool moved() const;
  // After a save: writes a fresh file at the path if the connection's own is no longer there.
  // `tell` false at close, when nobody is left to tell.
  void keepAtPath(bool tell);
  // Returns what the user is told.
  std::string remake();
  StoreError error(sqlite3* db) const;
  StoreError error() const { return error(db()); }
  void execute(const char* sql);
  bool bind(sqlite3_stmt* statement, int index, const std::string& text);
  void rollBack();

  std::string path_;
  Connection connection_;
  // What each key read or written holds (empty: no value), as the connection would answer.
  std::unordered_map<std::string, std::optional<std::string>> known_;
  std::optional<std::string> notice_;
  std::function<void(const std::string&)> tell_;
  // The user has been told that saves fail; told again only after one went through.
  bool toldUnsaved_ = false;
};

}  // namespace zr

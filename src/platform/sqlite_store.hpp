#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace zr {

// The settings store in one SQLite table. A write opens a transaction that the next save commits;
// reads see pending writes, and closing the store commits what is still pending.
class SqliteStore : public Store {
 public:
  // A file that SQLite finds is no database, or a damaged one, is moved aside under a dated name
  // (with its journal files) and a fresh store is started; notice() then says so. A file that
  // cannot be opened, or moved aside, throws a StoreError naming it.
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

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  struct Damaged : StoreError {
    Damaged(const std::string& path, std::string why)
        : StoreError("settings store " + path + ": " + why), reason(std::move(why)) {}
    std::string reason;
  };

  void open();
  // A dated name beside the store that no file has yet.
  std::string keptName() const;
  void keepJournals(const std::string& kept) const;
  void moveAside(const std::string& kept) const;
  StoreError error() const;
  void execute(const char* sql);
  Statement prepare(const char* sql);
  bool bind(sqlite3_stmt* statement, int index, const std::string& text);
  void rollBack();

  std::string path_;
  std::unique_ptr<sqlite3, CloseDatabase> db_;
  Statement select_;
  Statement upsert_;
  std::optional<std::string> notice_;
};

}  // namespace zr

#pragma once

#include <memory>
#include <string>

#include "platform/store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace zr {

// The settings store in one SQLite table. A write opens a transaction that the next save commits;
// reads see pending writes, and closing the store commits what is still pending.
class SqliteStore : public Store {
 public:
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::string read(const std::string& key, const std::string& fallback) override;
  std::optional<std::string> find(const std::string& key) override;
  void write(const std::string& key, const std::string& value) override;
  void save() override;

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  StoreError error() const;
  void execute(const char* sql);
  Statement prepare(const char* sql);
  bool bind(sqlite3_stmt* statement, int index, const std::string& text);
  void rollBack();

  std::string path_;
  std::unique_ptr<sqlite3, CloseDatabase> db_;
  Statement select_;
  Statement upsert_;
};

}  // namespace zr

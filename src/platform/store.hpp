#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace zr {

// A store that cannot be opened or saved: "settings store PATH: REASON".
struct StoreError : std::runtime_error {
  StoreError(std::string file, std::string why)
      : std::runtime_error("settings store " + file + ": " + why),
        path(std::move(file)),
        reason(std::move(why)) {}
  std::string path;
  std::string reason;
};

// The persistent string key-value store. A write is durable once `save()` returns.
class Store {
 public:
  virtual ~Store() = default;
  virtual std::string read(const std::string& key, const std::string& fallback) = 0;
  virtual std::optional<std::string> find(const std::string& key) = 0;
  virtual void write(const std::string& key, const std::string& value) = 0;
  virtual void save() = 0;
};

// The in-memory twin used by unit tests. `saved()` shows what a save made durable.
class MemoryStore : public Store {
 public:
  std::string read(const std::string& key, const std::string& fallback) override;
  std::optional<std::string> find(const std::string& key) override;
  void write(const std::string& key, const std::string& value) override;
  void save() override;
  const std::map<std::string, std::string>& saved() const { return saved_; }
  int saves() const { return saves_; }

 private:
  std::map<std::string, std::string> values_;
  std::map<std::string, std::string> saved_;
  int saves_ = 0;
};

}  // namespace zr

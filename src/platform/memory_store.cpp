/*
 * Keeps values in a map where reads see a write at once; save copies the whole map to saved_ and
 * counts every call.
 */
#include "platform/store.hpp"

namespace zr {

std::string MemoryStore::read(const std::string& key, const std::string& fallback) {
  return find(key).value_or(fallback);
}

std::optional<std::string> MemoryStore::find(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryStore::write(const std::string& key, const std::string& value) { values_[key] = value; }

void MemoryStore::save() {
  saved_ = values_;
  ++saves_;
}

}  // namespace zr

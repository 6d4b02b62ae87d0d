#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/shared.hpp"

namespace zr {

// A zone query that a later decision rests on. The status cache holds whatever line came last,
// which may belong to another zone or unit; so the query notes how many status lines the
// reader had cut when it went out, and the decision may read the cache only once a newer line
// has arrived.
class ZoneQuery {
 public:
  explicit ZoneQuery(const Shared<std::uint64_t>& statusLines) : statusLines_(statusLines) {}

  // Just before the query is written. `text` is the query as the debug log shows it.
  void asking(std::string text) {
    text_ = std::move(text);
    seen_ = statusLines_.get();
  }
  // A status line has arrived since the query went out; never before it was asked.
  bool answered() const { return seen_ && statusLines_.get() > *seen_; }
  const std::string& text() const { return text_; }

 private:
  const Shared<std::uint64_t>& statusLines_;
  std::optional<std::uint64_t> seen_;
  std::string text_;
};

}  // namespace zr

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "controller/query_order.hpp"

namespace zr {

// A zone query that a later decision rests on. The status cache holds whatever line came last,
// which may belong to another zone or unit, or answer an earlier query a slow device is still
// answering; so the query notes its number in the order of queries, and the decision may read
// the cache only once the line that answers it has arrived.
class ZoneQuery {
 public:
  explicit ZoneQuery(const QueryOrder& order) : order_(order) {}

  // Just before the query is written. `text` is the query as the debug log shows it.
  void asking(std::string text) {
    text_ = std::move(text);
    id_ = order_.next();
  }
  // Its answer has arrived; never before it was asked.
  bool answered() const { return id_ && order_.answered(*id_); }
  // The status line that answered it, while the order keeps it.
  std::optional<std::string> answer() const { return id_ ? order_.answerTo(*id_) : std::nullopt; }
  const std::string& text() const { return text_; }

 private:
  const QueryOrder& order_;
  std::optional<std::uint64_t> id_;
  std::string text_;
};

}  // namespace zr

#include "controller/zone_query.hpp"

#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"

namespace zr {

void control_v1::sendQuery(ZoneQuery& query, const std::string& text) {
  std::string shown = text;
  if (shown.ends_with(protocol::kLineEnd)) shown.resize(shown.size() - protocol::kLineEnd.size());
  // Noted before the write: the answer may be cut before the write returns.
  query.asking(std::move(shown));
  send(text);
}

bool control_v1::answered(const ZoneQuery& query, const char* decision) {
  if (query.answered()) return true;
  log(std::string(decision) + ": no answer to " + query.text() + " yet; nothing done");
  return false;
}

}  // namespace zr

#include "controller/zone_query.hpp"

#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"
#include "protocol/status_line.hpp"

namespace zr {

void control_v1::sendQuery(ZoneQuery& query, const std::string& text) {
  std::string shown = text;
  if (shown.ends_with(protocol::kLineEnd)) shown.resize(shown.size() - protocol::kLineEnd.size());
  // Noted before the write: the answer may be cut before the write returns.
  query.asking(std::move(shown));
  send(text);
}

bool control_v1::answered(const ZoneQuery& query, const char* decision, const char* notDone) {
  if (query.answered()) return true;
  log(std::string(decision) + ": no answer to " + query.text() + " yet; nothing done");
  if (notDone) {
    // "?21": the unit asked is the one that did not answer.
    services_.host.tell(std::string(notDone) + ": no answer from " +
                        deviceName(linkedAddress(), protocol::askedUnit(query.text())));
  }
  return false;
}

bool control_v1::stillSelected(const ZoneQuery& query, const char* decision, const char* notDone) {
  if (protocol::askedZone(query.text()) == protocol::askedZone(selectedZoneQuery())) return true;
  // Its answer is the state of a zone the screen no longer shows, nor the line would address.
  log(std::string(decision) + ": another zone was selected since " + query.text() +
      "; nothing done");
  if (notDone) services_.host.tell(std::string(notDone) + ": another zone was selected");
  return false;
}

std::string control_v1::answeredField(const ZoneQuery& query, protocol::StatusField field,
                                      const Shared<std::string>& cached) const {
  // The cache may hold a line that came after the answer: another zone's, reported unasked.
  if (const auto line = query.answer())
    for (const protocol::StatusPiece& piece : protocol::cutStatusLine(*line))
      if (piece.field == field) return piece.value.str();
  // Too short for the field: the cache kept what came before, as it does for any line.
  return cached.get();
}

}  // namespace zr

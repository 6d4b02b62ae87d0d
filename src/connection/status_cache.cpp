/*
 * Keeps the latest line and status fields: take() calls note() for each line, then apply() if the
 * cut has pieces.
 */
#include "connection/status_cache.hpp"

#include <array>
#include <cstddef>

namespace zr {

namespace {

using Field = Shared<std::string> StatusCache::*;

// The cached field of each status field, in protocol::StatusField order.
constexpr std::array<Field, protocol::StatusCut::kFields> kFieldOf = {
    &StatusCache::read_Connection, &StatusCache::read_power, &StatusCache::read_Mute,
    &StatusCache::read_V0,         &StatusCache::read_BL,    &StatusCache::read_TR,
    &StatusCache::read_BS,         &StatusCache::read_CH,
};

}  // namespace

protocol::StatusCut StatusCache::note(std::string_view line) {
  readData_rx.update([line](std::optional<std::string>& last) {
    if (last)
      last->assign(line);
    else
      last.emplace(line);
  });
  return protocol::cutStatusLine(line);
}

StatusTaken StatusCache::apply(const protocol::StatusCut& cut) {
  StatusTaken taken{.status = true, .changed = {}, .count = 0};
  for (const protocol::StatusPiece& piece : cut) {
    const auto index = static_cast<std::size_t>(piece.field);
    // exchange() returns the old text, so "20" replaced by "25" sets the field's bit, while a
    // repeated "20" does not.
    if ((this->*kFieldOf[index]).exchange(piece.value.str()) != piece.value)
      taken.changed.set(index);
  }
  // Counted after the fields are stored, so whoever sees the count grow finds this line's values
  // or newer ones.
  statusLines.update([&taken](std::uint64_t& lines) { taken.count = ++lines; });
  return taken;
}

}  // namespace zr

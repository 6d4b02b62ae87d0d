#include "protocol/status_line.hpp"

namespace zr::protocol {
namespace {

struct FieldPosition {
  StatusField field;
  std::size_t first;
  std::size_t length;
};

// Assignment order (balance before treble and bass, though it sits after them).
constexpr FieldPosition kPositions[StatusCut::kFields] = {
    {StatusField::Connection, 0, 1}, {StatusField::Power, 7, 1},    {StatusField::Mute, 9, 1},
    {StatusField::Volume, 12, 2},    {StatusField::Balance, 18, 2}, {StatusField::Treble, 14, 2},
    {StatusField::Bass, 16, 2},      {StatusField::Source, 20, 2},
};

}  // namespace

bool isStatusLine(std::string_view line) {
  return line.size() >= 2 && line[0] == '#' && line[1] == '>';
}

std::string_view statusLineZone(std::string_view line) {
  if (!isStatusLine(line) || line.size() < 4) return {};
  const char unit = line[2];
  const char zone = line[3];
  if (unit < '1' || unit > '3' || zone < '1' || zone > '6') return {};
  return line.substr(2, 2);
}

StatusCut cutStatusLine(std::string_view line) {
  StatusCut cut;
  if (!isStatusLine(line)) return cut;
  for (const FieldPosition& f : kPositions) {
    // Too short for this field: the cutting stops here, later fields are not assigned.
    if (line.size() < f.first + f.length) break;
    cut.add(f.field, line.data() + f.first, f.length);
  }
  return cut;
}

}  // namespace zr::protocol

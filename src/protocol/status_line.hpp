#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cutting a status line ("#>" ...) at its fixed character positions.
namespace zr::protocol {

enum class StatusField { Connection, Power, Mute, Volume, Balance, Treble, Bass, Source };

struct StatusPiece {
  StatusField field;
  std::string value;
  bool operator==(const StatusPiece&) const = default;
};

bool isStatusLine(std::string_view line);

// The fields of a status line in the order they are assigned: connection (0), power (7),
// mute (9), volume (12-13), balance (18-19), treble (14-15), bass (16-17), source (20-21).
// Stops before the first field the line is too short for; empty for any other line.
std::vector<StatusPiece> cutStatusLine(std::string_view line);

}  // namespace zr::protocol

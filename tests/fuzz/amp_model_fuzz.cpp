// amp-sim's parsing and model: received bytes framed as the server frames them, each line
// applied to the chain and to a model written from the command table; answers and every zone's
// state must agree, and every answer must cut back into the zone's state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "protocol/line_framer.hpp"
#include "protocol/status_line.hpp"
#include "sim/amp_model.hpp"

namespace {

using zr::sim::AmpChain;
using zr::sim::ZoneState;

bool digit(char c) { return c >= '0' && c <= '9'; }

class Model {
 public:
  // Only a three-byte query such as "?13" yields an answer. A control line gives nullopt whether
  // it is applied or ignored, so its effect shows only in the stored state.
  std::optional<std::string> apply(std::string_view line) {
    if (line.size() == 3 && line[0] == '?' && unit(line[1]) && zone(line[2]))
      return AmpChain::statusLine(line[1], line[2] - '0', at(line[1], line[2] - '0'));
    // The exact length keeps both cuts below full: "<13VO15" is unit 1, zone 3, command VO, value
    // 15.
    if (line.size() != 7 || line[0] != '<' || !unit(line[1])) return std::nullopt;
    const std::string_view command = line.substr(3, 2), value = line.substr(5, 2);
    if (!valid(command, value)) return std::nullopt;
    // Zone 0 writes to all six zones of the unit; 7 to 9 or a non-digit matches neither branch and
    // changes nothing.
    if (line[2] == '0') {
      for (int z = 1; z <= 6; ++z) set(at(line[1], z), command, value);
    } else if (zone(line[2])) {
      set(at(line[1], line[2] - '0'), command, value);
    }
    return std::nullopt;
  }
  // Does no range check, so callers test unit and zone first. The reference lets set() write into
  // the stored zone.
  ZoneState& at(char u, int z) { return zones_[u - '1'][z - 1]; }

 private:
  static bool unit(char c) { return c >= '1' && c <= '3'; }
  static bool zone(char c) { return c >= '1' && c <= '6'; }
  static bool valid(std::string_view command, std::string_view value) {
    if (command == "PR" || command == "MU") return value == "00" || value == "01";
    if (command == "CH") return value[0] == '0' && zone(value[1]);
    // Any two digits pass, 00 to 99, with no tighter limit per command.
    if (command == "VO" || command == "BL" || command == "TR" || command == "BS")
      return digit(value[0]) && digit(value[1]);
    return false;
  }
  // Expects a pair that valid() accepted. Power and mute keep just the second digit, so "01" is
  // stored as '1'.
  static void set(ZoneState& z, std::string_view command, std::string_view value) {
    if (command == "PR") z.power = value[1];
    if (command == "MU") z.mute = value[1];
    if (command == "CH") z.source = value;
    if (command == "VO") z.volume = value;
    if (command == "BL") z.balance = value;
    if (command == "TR") z.treble = value;
    if (command == "BS") z.bass = value;
  }

  std::array<std::array<ZoneState, 6>, 3> zones_{};
};

// The model builds its answer with AmpChain::statusLine too, so equal answers alone would not
// prove the layout; cutting the text back does. Piece 0 is the connection mark, which has no zone
// state to compare.
void checkAnswer(const std::string& answer, const ZoneState& state) {
  FUZZ_CHECK(answer.size() == AmpChain::kStatusLength);
  const auto pieces = zr::protocol::cutStatusLine(answer);
  FUZZ_CHECK(pieces.size() == 8);
  FUZZ_CHECK(pieces[1].value == std::string(1, state.power));
  FUZZ_CHECK(pieces[2].value == std::string(1, state.mute));
  FUZZ_CHECK(pieces[3].value == state.volume);
  FUZZ_CHECK(pieces[4].value == state.balance);
  FUZZ_CHECK(pieces[5].value == state.treble);
  FUZZ_CHECK(pieces[6].value == state.bass);
  FUZZ_CHECK(pieces[7].value == state.source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AmpChain chain;
  Model model;
  zr::protocol::LineFramer framer;
  framer.feed(std::string_view(reinterpret_cast<const char*>(data), size));
  while (auto line = framer.next()) {
    if (line->empty()) continue;  // the server ignores empty lines
    const auto answer = chain.apply(*line);
    FUZZ_CHECK(answer == model.apply(*line));
    // An answer equal to the model's means a valid query, so bytes 1 and 2 are a unit and zone in
    // range.
    if (answer) checkAnswer(*answer, chain.zone((*line)[1], (*line)[2] - '0'));
  }
  // Finds wrong writes to zones the input never queried.
  for (char unit = '1'; unit <= '3'; ++unit)
    for (int zone = 1; zone <= 6; ++zone)
      FUZZ_CHECK(chain.zone(unit, zone) == model.at(unit, zone));
  return 0;
}

#pragma once

#include <bitset>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shared.hpp"
#include "protocol/status_line.hpp"

namespace zr {

// What one line did to the cache.
struct StatusTaken {
  // It was a status line, so it was counted.
  bool status = false;
  // The fields whose text it changed, by protocol::StatusField.
  std::bitset<protocol::StatusCut::kFields> changed;
};

// What the device said last: the last line read, and the fields of the status lines so far.
// The reader thread fills it; the main thread reads it. Every field holds its text as the line
// carried it, one or two characters.
//   readData_rx      the last line, whatever it was; nothing until the first line arrives
//   read_Connection  "#" once a status line has come ("00" before any)
//   read_power       "1" on, "0" off
//   read_Mute        "1" muted, "0" not
//   read_V0          volume, two digits
//   read_BL          balance, two digits
//   read_TR          treble, two digits
//   read_BS          bass, two digits
//   read_CH          source, two digits ("01" to "06")
class StatusCache {
  // First: every field below is tied to it.
  std::mutex& lock_;

 public:
  explicit StatusCache(std::mutex& stateLock) : lock_(stateLock) {}

  // Notes `line` as the last line read. A status line is then announced (`announce()`), its
  // fields replace the cached ones and it is counted, in that order.
  template <class Announce>
  StatusTaken take(std::string_view line, Announce&& announce) {
    const protocol::StatusCut cut = note(line);
    if (cut.empty()) return {};
    announce();
    return apply(cut);
  }

  Shared<std::optional<std::string>> readData_rx{lock_};
  Shared<std::string> read_Connection{lock_, "00"};
  Shared<std::string> read_power{lock_, "0"};
  Shared<std::string> read_Mute{lock_, "0"};
  Shared<std::string> read_V0{lock_, "0"};
  Shared<std::string> read_BL{lock_, "0"};
  Shared<std::string> read_TR{lock_, "0"};
  Shared<std::string> read_BS{lock_, "0"};
  Shared<std::string> read_CH{lock_, "0"};
  // Status lines taken so far; a decision after a query waits for it to grow.
  Shared<std::uint64_t> statusLines{lock_};

 private:
  protocol::StatusCut note(std::string_view line);
  StatusTaken apply(const protocol::StatusCut& cut);
};

}  // namespace zr

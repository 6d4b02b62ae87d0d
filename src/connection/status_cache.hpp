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
  // statusLines as this line left it.
  std::uint64_t count = 0;
};

// What the device said last: the last line read, and the fields of the status lines so far.
// The reader thread fills it; the main thread reads it. Every field holds its text as the line
// carried it, one or two characters. X(type, name, starting value, what it is).
// clang-format off
#define ZR_STATUS_FIELDS(X) \
  X(Shared<std::optional<std::string>>, readData_rx, std::nullopt, \
    "the last line read, whatever it was; none before the first") \
  X(Shared<std::string>, read_Connection, "00", "\"#\" once a status line has come") \
  X(Shared<std::string>, read_power, "0", "power of the zone: \"1\" on, \"0\" off") \
  X(Shared<std::string>, read_Mute, "0", "mute of the zone: \"1\" muted, \"0\" not") \
  X(Shared<std::string>, read_V0, "0", "volume, two digits") \
  X(Shared<std::string>, read_BL, "0", "balance, two digits") \
  X(Shared<std::string>, read_TR, "0", "treble, two digits") \
  X(Shared<std::string>, read_BS, "0", "bass, two digits") \
  X(Shared<std::string>, read_CH, "0", "source, two digits (\"01\" to \"06\")")
// clang-format on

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

#define ZR_STATUS_FIELD(type, name, initial, gloss) type name = startingValue<type>(lock_, initial);
  ZR_STATUS_FIELDS(ZR_STATUS_FIELD)
#undef ZR_STATUS_FIELD
  // Status lines taken so far; a decision after a query waits for it to grow.
  Shared<std::uint64_t> statusLines{lock_};

 private:
  protocol::StatusCut note(std::string_view line);
  StatusTaken apply(const protocol::StatusCut& cut);
};

}  // namespace zr

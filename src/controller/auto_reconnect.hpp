#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "link/link.hpp"
#include "link/reconnect_backoff.hpp"

namespace zr {

// The main screen's automatic reconnect: which address it tries again, when, and the try under
// way. Main thread only; the try itself runs on a worker of its own.
struct AutoReconnect {
  // The setting: off, the app never tries on its own.
  bool enabled = false;
  // A link to `address` came up, or scene start found it unreachable: its loss is retried.
  bool armed = false;
  std::string address;
  ReconnectBackoff backoff;
  // App time of the next try while one waits.
  std::optional<double> due;
  // Tells a delayed countdown call of a wait that was cancelled or replaced that it is stale.
  unsigned wait = 0;
  // The try under way: the link it opened, or null.
  std::future<std::shared_ptr<Link>> attempt;
  // A described search ran and ended with no link.
  bool searchSeen = false;
  bool searchFinished = false;
  // The latest app time a frame must run at for the strip to change on its own.
  std::optional<double> checkAt;
};

}  // namespace zr

#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "link/link.hpp"
#include "platform/clock.hpp"
#include "platform/network.hpp"
#include "platform/shared.hpp"

namespace zr {

// The probe sockets, X(type, name, starting value, what it is).
// clang-format off
#define ZR_LINK_FIELDS(X) \
  X(Shared<std::shared_ptr<ProbeSocket>>, tcp, nullptr, "the probe socket of the last probe") \
  X(Shared<std::shared_ptr<ProbeSocket>>, ar, nullptr, \
    "the same socket, under the name the probe gives it once its connect begins")
// clang-format on

// The controller's one link to the device, and the probe socket of the last probe. `current`
// is the link: socket, stream, writer, reader and reader thread as one object.
class LinkSlot {
  // First: every field below is tied to it.
  std::mutex& lock_;

 public:
  LinkSlot(std::mutex& stateLock, Network& network, Clock& clock)
      : lock_(stateLock), network_(network), clock_(clock) {}

  // Whether `host` takes a connect on `port` within `timeOut` seconds; completion is polled
  // every 100 ms. Each probe closes the socket of the one before.
  bool probe(const std::string& host, int port, double timeOut);
  // Opens a link to `host`, its reader running `body`, in place of the current one.
  void open(const std::string& host, int port, double timeout, Link::ReaderBody body);
  // Makes `next` the current link. The one it replaces is closed and its reader joined, so
  // there is never more than one link and one reader.
  void replace(std::shared_ptr<Link> next);
  // Writes a command text through the current link. Throws without a link, or once it is closed
  // or lost.
  void send(std::string_view text);
  // Finishes and closes the last probe, if one is left; a probe that failed makes this throw.
  void finishProbe();
  // Closes the link and the last probe: nothing uses them any more.
  void close();

#define ZR_LINK_FIELD(type, name, initial, gloss) type name = startingValue<type>(lock_, initial);
  ZR_LINK_FIELDS(ZR_LINK_FIELD)
#undef ZR_LINK_FIELD
  Shared<std::shared_ptr<Link>> current{lock_};

 private:
  Network& network_;
  Clock& clock_;
};

}  // namespace zr

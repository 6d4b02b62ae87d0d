#include "connection/link_slot.hpp"

#include <exception>
#include <utility>

namespace zr {

bool LinkSlot::probe(const std::string& host, int port, double timeOut) {
  try {
    auto socket = network_.newProbeSocket();
    // One probe socket at a time: the previous one is closed, not left open.
    if (auto previous = tcp.exchange(socket)) previous->close();
    const double t0 = clock_.now();
    // Steps of 0.1 s add up to a little more than the timeout; that is still on time.
    constexpr double kSlack = 1e-9;
    ar.set(socket);
    socket->beginConnect(host, port);
    while (!socket->completed()) {
      if (clock_.now() - t0 > timeOut + kSlack) throw NetworkError("Connection timeout!");
      clock_.sleep(0.1);
    }
    socket->finish();
    socket->close();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void LinkSlot::open(const std::string& host, int port, double timeout, Link::ReaderBody body) {
  replace(Link::open(network_, host, port, timeout, std::move(body)));
}

void LinkSlot::replace(std::shared_ptr<Link> next) {
  if (auto previous = current.exchange(std::move(next))) previous->close();
}

void LinkSlot::send(std::string_view text) {
  const std::shared_ptr<Link> link = current.get();
  if (!link) throw NetworkError("no link to the device");
  link->send(text);
}

void LinkSlot::finishProbe() {
  const auto probe = tcp.exchange(nullptr);
  if (!probe) return;
  ar.set(nullptr);
  try {
    probe->finish();
  } catch (const std::exception&) {
    probe->close();
    throw;
  }
  probe->close();
}

void LinkSlot::close() {
  replace(nullptr);
  if (auto probe = tcp.exchange(nullptr)) probe->close();
}

}  // namespace zr

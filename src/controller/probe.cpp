#include "controller/control_v1.hpp"

namespace zr {

bool control_v1::IsServerConnectable(const std::string& host, int port, double timeOut) {
  Clock& clock = services_.host.clock();
  try {
    auto socket = services_.network.newProbeSocket();
    // One probe socket at a time: the previous one is closed, not left open.
    if (auto previous = tcp.exchange(socket)) previous->close();
    const double t0 = clock.now();
    // Steps of 0.1 s add up to a little more than the timeout; that is still on time.
    constexpr double kSlack = 1e-9;
    ar.set(socket);
    socket->beginConnect(host, port);
    // Completion is polled every 100 ms rather than waited for.
    while (!socket->completed()) {
      if (clock.now() - t0 > timeOut + kSlack) throw NetworkError("Connection timeout!");
      clock.sleep(0.1);
    }
    socket->finish();
    socket->close();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zr

// How soon the app tells a lost device, and a returned one, over real sockets on loopback: from
// the fault to `lost` for a device that closes, resets, vanishes or stops reading, and from the
// device's return to `up`. Vanishing and stopping to read need a network of their own (root):
//   link_state_bench [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/fields.hpp"
#include "platform/asio_network.hpp"
#include "platform/store.hpp"
#include "support/faulty_amplifier.hpp"
#include "support/test_app.hpp"
#include "support/vanishing_device.hpp"

namespace zr {
namespace {

using testing::Fault;
using testing::FaultyAmplifier;
using Seconds = std::chrono::duration<double>;

struct Run {
  RealClock clock;
  AsioNetwork network;
  MemoryStore store;
  std::unique_ptr<testing::TestApp> app;

  std::string state() { return std::get<std::string>(*readField(app->controller(), "linkState")); }
  // Frames until the state is `wanted`; how long that took, or nothing within `bound`.
  std::optional<Seconds> until(const std::string& wanted, Seconds bound, bool pressing = false) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < bound) {
      if (state() == wanted) return std::chrono::steady_clock::now() - start;
      // A device that stops reading is felt only through what is sent to it.
      if (pressing)
        for (int i = 0; i < 2000; ++i) app->host.call("POWER_BUTTON");
      clock.sleep(testing::TestApp::kFrame);
      app->host.step();
    }
    return std::nullopt;
  }
};

// One fault on a fresh device and app; the time from the fault to the state that tells it.
std::optional<Seconds> once(Fault fault, const std::string& address) {
  FaultyAmplifier device(address);
  Run run;
  run.network.setOwnAddresses({{"127.0.0.1", true}, {"127.0.75.250", true}});
  run.store.write("IP_CK", address);
  run.store.write("auto_reconnect", fault == Fault::CloseAndReturn ? "1" : "0");
  run.app = std::make_unique<testing::TestApp>(run.clock, run.network, run.store);
  run.app->load();
  if (!run.until("up", Seconds{3})) return std::nullopt;
  if (fault == Fault::Vanish && !testing::vanish(address).empty()) return std::nullopt;
  if (fault == Fault::CloseAndReturn) {
    device.stopListening();
    device.setFault(Fault::Close);
    // Back just after the first try was refused: the next comes 2 s later.
    if (!run.until("connecting", Seconds{3}) || !run.until("reconnecting", Seconds{3}))
      return std::nullopt;
    device.returns();
    return run.until("up", Seconds{5});
  }
  device.setFault(fault);
  return run.until("lost", Seconds{15}, fault == Fault::StopReading);
}

void row(const char* what, Fault fault, int runs, int& host) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i)
    if (const auto took = once(fault, "127.0.75." + std::to_string(++host)))
      ms.push_back(took->count() * 1e3);
  if (ms.empty()) {
    std::printf("| %s | failed |\n", what);
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("| %s | median %.0f ms, max %.0f ms (%zu of %d runs) |\n", what, ms[ms.size() / 2],
              ms.back(), ms.size(), runs);
}

}  // namespace
}  // namespace zr

int main(int argc, char** argv) {
  int runs = 5;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
  ::setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1);
  const std::string why = zr::testing::enterPrivateNetwork();
  // Send buffers as small as a phone's Wi-Fi link holds, only in a network of this run's own.
  const bool ownNetwork =
      why.empty() && std::system("sysctl -qw net.ipv4.tcp_wmem='4096 16384 65536'") == 0;
  int host = 0;
  std::printf("| link event | time to the state that tells it |\n|---|---|\n");
  zr::row("device closes → lost", zr::testing::Fault::Close, runs, host);
  zr::row("device resets → lost", zr::testing::Fault::Reset, runs, host);
  if (ownNetwork) {
    zr::row("device vanishes → lost", zr::testing::Fault::Vanish, runs, host);
    zr::row("device stops reading → lost", zr::testing::Fault::StopReading, runs, host);
  } else {
    std::printf("| device vanishes, stops reading | skipped: %s |\n",
                why.empty() ? "cannot size the send buffers" : why.c_str());
  }
  zr::row("device returns → up", zr::testing::Fault::CloseAndReturn, runs, host);
}

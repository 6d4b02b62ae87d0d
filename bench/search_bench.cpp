// A whole automatic search of an empty /24, on real sockets and real time: every host refusing at
// once (plain loopback), or every host silent (scripts/bench_search.sh runs it in a private
// network namespace whose loopback drops SYNs to 127.0.66.0/24 port 8080). Beside the time it
// reports the CPU the search thread used.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "platform/asio_network.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/desktop_apps.hpp"
#include "platform/host.hpp"
#include "platform/store.hpp"
#include "scenes/scenes.hpp"

namespace {

using namespace zr;

constexpr const char* kPhone = "127.0.66.1";
// About 0.1 s for each of 257 hosts that do not answer.
constexpr double kDescribedSilentSeconds = 26;

enum class Hosts { Refusing, Silent };

// How a connect to a host of the /24 ends: refused at once, or still pending after a while.
std::optional<Hosts> subnetHosts() {
  AsioNetwork network;
  auto probe = network.newProbeSocket();
  probe->beginConnect("127.0.66.2", control_v1::kDevicePort);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < deadline) {
    if (probe->completed()) {
      try {
        probe->finish();
      } catch (const NetworkError&) {
        return Hosts::Refusing;
      }
      return std::nullopt;  // something listens there
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return Hosts::Silent;
}

double cpuSeconds(clockid_t clock) {
  timespec spent{};
  clock_gettime(clock, &spent);
  return spent.tv_sec + spent.tv_nsec / 1e9;
}

// CPU of every thread but this one: with no device there is no reader, so it is the search
// thread's.
double otherThreadsCpu() {
  return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// The app with its main screen, frames run as the host asks, until one search has ended.
void search(benchmark::State& state, Hosts wanted) {
  if (subnetHosts() != wanted) {
    state.SkipWithError(
        wanted == Hosts::Silent
            ? "127.0.66.0/24 does not drop SYNs: run scripts/bench_search.sh as root"
            : "127.0.66.0/24 does not refuse at once: something listens there");
    return;
  }
  for (auto _ : state) {
    RealClock clock;
    DebugLog log(DebugLog::Sinks{.file = {}, .toStderr = false, .keep = false});
    AsioNetwork network;
    network.setOwnAddresses({{"127.0.0.1", true}, {kPhone, true}});
    MemoryStore store;
    store.write("IP_CK", "127.0.66.2");
    // The search opens no app and no web address.
    const auto nothing = [](const std::string&) { throw AppError("not in the bench"); };
    DesktopAppsAndLinks apps(store, log, clock, {nothing, nothing});
    AppWorld world{store, network, {}, apps, {}};
    Host host(clock, log);
    registerScenes(host, world);
    host.loadScene(kMainSceneIndex);
    host.step();
    auto& c = dynamic_cast<control_v1&>(*host.scene()->component(kControllerName));

    const double cpuBefore = otherThreadsCpu();
    const auto started = std::chrono::steady_clock::now();
    host.call("自動連線");
    while (c.進入自動連線.get() || c.tSD3.joinable()) {
      host.sleepUntilNextFrame(clock.now() + 0.1);
      host.step();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    state.SetIterationTime(took.count());
    state.counters["search_thread_cpu_s"] = otherThreadsCpu() - cpuBefore;
    state.counters["described_silent_s"] = kDescribedSilentSeconds;
    host.shutdown();
  }
}

void BM_SearchOfRefusingSubnet(benchmark::State& state) { search(state, Hosts::Refusing); }
BENCHMARK(BM_SearchOfRefusingSubnet)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

void BM_SearchOfSilentSubnet(benchmark::State& state) { search(state, Hosts::Silent); }
BENCHMARK(BM_SearchOfSilentSubnet)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

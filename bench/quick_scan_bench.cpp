// The automatic search and the quick scan over the same /24, in one go: 127.0.120.0/24 with
// amplifiers at hosts 50 and 200 and every other host silent, as absent hosts on a LAN are. The
// silence is an nftables rule that drops SYNs to the /24's port 8080, inside a network namespace
// of this process's own, so it needs root; without it the program says so and ends. Prints
// both times and their ratio, the bare scan at several limits of connects in flight and with a
// single long connect deadline, and, when nmap is installed, nmap's connect scan of the same
// /24 in the same namespace beside the quick scan.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controller/control_v1.hpp"
#include "discovery/quick_scan.hpp"
#include "discovery/quick_scan_sheet.hpp"
#include "platform/asio_network.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/desktop_apps.hpp"
#include "platform/host.hpp"
#include "platform/store.hpp"
#include "scenes/scenes.hpp"
#include "sim/amp_server.hpp"

namespace {

using Seconds = std::chrono::duration<double>;

constexpr const char* kNetwork = "127.0.120.0/24";
const std::string kPhone = "127.0.120.1";
const std::vector<std::string> kDevices = {"127.0.120.50", "127.0.120.200"};

// Only ever this /24, inside this program's own network namespace.
constexpr const char* kNmap =
    "nmap -sT --min-rate 1000 --max-retries 0 -p 8080 -n --open -oG - 127.0.120.1-254 2>/dev/null";

double searchSeconds = 0;
double scanSeconds = 0;
double nmapSeconds = 0;

// A private loopback whose /24 drops every SYN to port 8080 but the devices'. The reason when
// there is none.
std::string silenceTheNetwork() {
  if (::geteuid() != 0) return "needs root for a network namespace of its own";
  // Before any thread starts, so that every thread of the program lives in the new namespace.
  if (::unshare(CLONE_NEWNET) != 0) return "cannot make a network namespace";
  std::string devices;
  for (const std::string& device : kDevices) devices += (devices.empty() ? "" : ", ") + device;
  const std::string rules =
      "ip link set lo up && nft add table inet zr_bench && "
      "nft add chain inet zr_bench out '{ type filter hook output priority 0; }' && "
      "nft add rule inet zr_bench out ip daddr " +
      std::string(kNetwork) + " ip daddr != '{ " + devices +
      " }' tcp dport 8080 'tcp flags & (syn | ack) == syn' drop";
  if (std::system(rules.c_str()) != 0) return "cannot set the drop rule (ip and nft needed)";
  return {};
}

// The app's main screen on real sockets and the real clock, the phone at host 1.
struct App {
  App() : host(clock, log), apps(store, log, clock, {}), world{store, network, {}, apps, {}} {
    network.setOwnAddresses({{"127.0.0.1", true}, {kPhone, true}});
    // Nothing listens there, and it is outside the silent /24: scene start links to nothing.
    store.write("IP_CK", "127.0.121.1");
    store.save();
    zr::registerScenes(host, world);
    host.loadScene(zr::kMainSceneIndex);
  }
  ~App() { host.shutdown(); }

  zr::control_v1& controller() {
    return dynamic_cast<zr::control_v1&>(*host.scene()->component(zr::kControllerName));
  }
  zr::QuickScanSheet& sheet() {
    return dynamic_cast<zr::QuickScanSheet&>(*host.scene()->component(zr::kQuickScanName));
  }
  // Frames as the app's driver runs them, until a frame has made `done` hold.
  template <class Done>
  void frameUntil(Done done) {
    while (true) {
      host.step();
      if (done()) return;
      host.sleepUntilNextFrame(clock.now() + host.frameInterval());
    }
  }
  std::string text(const std::string& label) {
    return host.scene()->widgets().get<zr::Label>(label).text();
  }

  zr::RealClock clock;
  zr::DebugLog log;
  zr::Host host;
  zr::MemoryStore store;
  zr::AsioNetwork network;
  zr::DesktopAppsAndLinks apps;
  zr::AppWorld world;
};

void BM_AutomaticSearch(benchmark::State& state) {
  for (auto _ : state) {
    App app;
    app.host.step();
    zr::control_v1& c = app.controller();
    const auto start = std::chrono::steady_clock::now();
    app.host.call("自動連線");
    app.frameUntil([&] { return !c.進入自動連線.get(); });
    searchSeconds = Seconds(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(searchSeconds);
    state.SetLabel("slots " + app.text("toggle_button_IP1_Text") + " " +
                   app.text("toggle_button_IP2_Text"));
  }
}

void BM_QuickScan(benchmark::State& state) {
  for (auto _ : state) {
    App app;
    app.host.step();
    const auto start = std::chrono::steady_clock::now();
    app.host.call(std::string(zr::kQuickScanName) + ".scan");
    app.frameUntil([&] { return !app.sheet().needsFrames(); });
    scanSeconds = Seconds(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(scanSeconds);
    state.SetLabel("rows " + app.text(zr::QuickScanSheet::addressLabel(1)) + " " +
                   app.text(zr::QuickScanSheet::addressLabel(2)));
    state.counters["devices"] = std::stod(app.text(zr::QuickScanSheet::kShown));
    state.counters["placed"] = static_cast<double>(kDevices.size());
  }
}

// The scan alone, without frames.
void scanAlone(benchmark::State& state, const zr::QuickScan::Options& options) {
  std::size_t devices = 0;
  for (auto _ : state) {
    zr::AsioNetwork network;
    const auto start = std::chrono::steady_clock::now();
    zr::QuickScan scan(network, kPhone, options, [] {});
    while (!scan.report().finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    devices = scan.report().devices.size();
    const double seconds = Seconds(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  state.counters["devices"] = static_cast<double>(devices);
}

zr::QuickScan::Options scanOptions() {
  zr::QuickScan::Options options;
  options.query = "?11\n\r\n";
  return options;
}

// At a given limit of connects in flight; the last run is every host at once.
void BM_ScanInFlight(benchmark::State& state) {
  zr::QuickScan::Options options = scanOptions();
  options.inFlight = static_cast<int>(state.range(0));
  scanAlone(state, options);
}

// One connect per host with the given deadline, every host at once: the deadline and retry the
// scan chose against a single wait as long as both.
void BM_ScanOneConnect(benchmark::State& state) {
  zr::QuickScan::Options options = scanOptions();
  options.connectDeadline = std::chrono::milliseconds(state.range(0));
  options.connectAttempts = 1;
  scanAlone(state, options);
}

// nmap's connect scan of the /24, every port but 8080 left alone; its time and the open ports it
// saw, or nothing when nmap is missing.
std::optional<std::pair<double, int>> nmapScan() {
  if (std::system("command -v nmap >/dev/null 2>&1") != 0) return std::nullopt;
  const auto start = std::chrono::steady_clock::now();
  FILE* output = ::popen(kNmap, "r");
  if (output == nullptr) return std::nullopt;
  int open = 0;
  std::array<char, 512> line{};
  while (std::fgets(line.data(), line.size(), output) != nullptr)
    if (std::strstr(line.data(), "8080/open/") != nullptr) ++open;
  if (::pclose(output) != 0) return std::nullopt;
  return std::pair{Seconds(std::chrono::steady_clock::now() - start).count(), open};
}

// Named so that scripts/bench.sh can take it with the quick scan alone.
void BM_QuickScanNmap(benchmark::State& state) {
  for (auto _ : state) {
    const auto nmap = nmapScan();
    if (!nmap) {
      state.SkipWithError("nmap not run: not installed, or it failed");
      break;
    }
    nmapSeconds = nmap->first;
    state.SetIterationTime(nmapSeconds);
    state.counters["open"] = nmap->second;
  }
}

}  // namespace

BENCHMARK(BM_AutomaticSearch)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_QuickScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickScanNmap)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOneConnect)
    ->Arg(300)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanInFlight)
    ->Arg(16)
    ->Arg(64)
    ->Arg(128)
    ->Arg(254)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Whatever the environment says, nothing here leaves loopback.
  ::setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1);
  if (const std::string missing = silenceTheNetwork(); !missing.empty()) {
    std::printf("quick_scan_bench skipped: %s\n", missing.c_str());
    return 0;
  }
  zr::sim::ServerOptions devices;
  devices.addresses = kDevices;
  zr::sim::AmpServerThread amplifiers(devices);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (searchSeconds > 0 && scanSeconds > 0)
    std::printf("automatic search %.2f s, quick scan %.3f s: %.0f times as fast\n", searchSeconds,
                scanSeconds, searchSeconds / scanSeconds);
  if (scanSeconds > 0 && nmapSeconds > 0)
    std::printf(
        "nmap -sT --min-rate 1000 --max-retries 0: %.3f s; quick scan %.3f s, each device "
        "confirmed: %.2f times as fast\n",
        nmapSeconds, scanSeconds, nmapSeconds / scanSeconds);
  return 0;
}

// zone-remote-bridge as it runs in a home, measured: a command from the hub to the chain's wire
// (from a mosquitto_pub run, and from a client already connected), a change made elsewhere on the
// chain to its state topic (a zone asked at the period, and one that changed lately), and the
// bridge's CPU and memory while nothing happens. A real broker and the bridge run as processes;
// the chain is an amp-sim in-process that stamps each line as it arrives. As root it makes a
// network namespace of its own; every socket is on loopback either way.
#include <sched.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/mosquitto_client.hpp"
#include "support/connect_to.hpp"
#include "system/child_process.hpp"
#include "system/stamping_device.hpp"

namespace zr::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Apart from every test's addresses.
const std::string kAddress = "127.0.91.1";
constexpr int kBrokerPort = 1883;

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
  std::vector<double> values;
  std::string line(const char* unit = "ms") const {
    if (values.empty()) return "none";
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const double median =
        v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    char text[96];
    std::snprintf(text, sizeof text, "median %.2f %s, max %.2f %s (%zu)", median, unit, v.back(),
                  unit, v.size());
    return text;
  }
};

// What the bench's own client sees on the broker, stamped as it arrives.
class Watcher {
  static bridge::BrokerSettings settings() {
    bridge::BrokerSettings broker;
    broker.host = kAddress;
    broker.port = kBrokerPort;
    broker.clientId = "bridge-bench";
    return broker;
  }

 public:
  Watcher()
      : client_(settings(),
                {[] { return std::vector<std::string>{"zone-remote/#"}; }, [] {},
                 [this](std::string_view topic, std::string_view payload, bool) {
                   std::lock_guard lock(mutex_);
                   seen_.push_back({Clock::now(), std::string(topic) + " " + std::string(payload)});
                   added_.notify_all();
                 },
                 [](const std::string&) {}}) {
    client_.start();
  }
  // When "TOPIC PAYLOAD" was first seen at or after `after`, waiting up to `bound`.
  std::optional<Clock::time_point> seen(const std::string& message, Clock::time_point after,
                                        std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    std::optional<Clock::time_point> at;
    added_.wait_for(lock, bound, [&] {
      for (const auto& [when, text] : seen_)
        if (when >= after && text == message) return (at = when).has_value();
      return false;
    });
    return at;
  }
  bridge::MosquittoClient& client() { return client_; }

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::vector<std::pair<Clock::time_point, std::string>> seen_;
  bridge::MosquittoClient client_;
};

struct Settings {
  fs::path bridge;
  double window = 20;
  int commands = 50;
  int changes = 8;
  bool brokerNoDelay = false;
};

int run(const Settings& s) {
  const fs::path scratch =
      fs::temp_directory_path() / ("bridge-bench-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  std::ofstream(scratch / "broker.conf") << "listener " << kBrokerPort << " " << kAddress
                                         << "\npersistence false\nallow_anonymous true\n"
                                         << (s.brokerNoDelay ? "set_tcp_nodelay true\n" : "");
  const std::vector<std::string> env{"ZONE_REMOTE_LOOPBACK_ONLY=1"};
  StampingDevice chain({kAddress});
  ChildProcess broker({"/usr/sbin/mosquitto", "-c", (scratch / "broker.conf").string()}, env);
  for (int i = 0; i < 100 && !testing::accepts(kAddress, kBrokerPort); ++i)
    std::this_thread::sleep_for(50ms);
  // The largest chain, at the default periods.
  ChildProcess bridge(
      {s.bridge.string(), "--amplifier", kAddress, "--broker", kAddress, "--zones", "6,6,6"}, env);
  Watcher watcher;
  if (!watcher.seen("zone-remote/availability online", Clock::time_point{}, 20s)) {
    std::cerr << "the bridge never came online\n";
    return 1;
  }
  std::this_thread::sleep_for(1s);

  std::cerr << "idle: " << s.window << " s\n";
  const double cpuBefore = bridge.cpuSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(s.window));
  const double idleCpu = (bridge.cpuSeconds() - cpuBefore) / s.window * 100;
  const double rss = bridge.residentMiB();

  std::cerr << "commands: " << s.commands << " of each\n";
  Figures fromPub, fromClient;
  for (int i = 0; i < s.commands; ++i) {
    const std::string level = std::to_string(10 + i % 80);
    const std::string line = "<12VO" + level;
    auto start = Clock::now();
    ChildProcess pub({"/usr/bin/mosquitto_pub", "-h", kAddress, "-q", "1", "-t",
                      "zone-remote/1/2/volume/set", "-m", level},
                     env);
    if (const auto at = chain.arrival(kAddress, line, start, 5s))
      fromPub.values.push_back(milliseconds(*at - start));
    pub.wait();
    std::this_thread::sleep_for(20ms);
    const std::string other = std::to_string(10 + (i + 40) % 80);
    start = Clock::now();
    watcher.client().publish("zone-remote/1/3/volume/set", other, false);
    if (const auto at = chain.arrival(kAddress, "<13VO" + other, start, 5s))
      fromClient.values.push_back(milliseconds(*at - start));
    std::this_thread::sleep_for(20ms);
  }

  std::cerr << "changes made elsewhere: " << s.changes << " zones asked at the period, then "
            << s.changes << " changed lately\n";
  const int other = testing::connectTo(kAddress);
  Figures cold, lately;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < s.changes; ++i) {
      // Zones of units 2 and 3 the commands above never touched; the second round changes them
      // again while their first change is recent.
      const int unit = 2 + i % 2;
      const int zone = 1 + (i / 2) % 6;
      const std::string level = std::to_string(round == 0 ? 40 + i : 60 + i);
      const std::string text =
          "<" + std::to_string(unit) + std::to_string(zone) + "VO" + level + "\n\r\n";
      const auto start = Clock::now();
      if (::write(other, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 1;
      const std::string topic =
          "zone-remote/" + std::to_string(unit) + "/" + std::to_string(zone) + "/volume";
      if (const auto at = watcher.seen(topic + " " + level, start, 15s))
        (round == 0 ? cold : lately).values.push_back(milliseconds(*at - start));
    }
  }
  ::close(other);

  std::printf("| figure | here |\n|---|---|\n");
  std::printf("| `mosquitto_pub` run → amp-sim's wire | %s |\n", fromPub.line().c_str());
  std::printf("| publish from a connected client → amp-sim's wire | %s |\n",
              fromClient.line().c_str());
  std::printf("| change made elsewhere → state topic, zone asked at the period (5 s) | %s |\n",
              cold.line().c_str());
  std::printf("| change made elsewhere → state topic, zone that changed lately (1 s) | %s |\n",
              lately.line().c_str());
  std::printf("| idle CPU, `zone-remote-bridge` (18 zones) | %.3f %% |\n", idleCpu);
  std::printf("| RSS, `zone-remote-bridge` | %.1f MiB |\n", rss);
  fs::remove_all(scratch);
  return 0;
}

}  // namespace
}  // namespace zr::bench

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  CLI::App app{"Measures zone-remote-bridge between a broker and amp-sim, on loopback."};
  zr::bench::Settings settings;
  // Beside the bench in the build tree.
  settings.bridge = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bridge" /
                    "zone-remote-bridge";
  app.add_option("--bridge", settings.bridge, "The zone-remote-bridge to measure")
      ->capture_default_str();
  app.add_flag("--broker-nodelay", settings.brokerNoDelay,
               "Run the broker with set_tcp_nodelay, as a broker tuned for latency would");
  app.add_option("--window", settings.window, "Seconds of idle to measure")->capture_default_str();
  app.add_option("--commands", settings.commands, "Commands timed of each kind")
      ->capture_default_str();
  app.add_option("--changes", settings.changes, "Changes made elsewhere timed")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  if (::geteuid() == 0) {
    // Before any thread starts, so every thread of the bench lives in the new namespace.
    if (::unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) {
      std::cerr << "cannot make a network namespace\n";
      return 1;
    }
  }
  ::setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1);
  return zr::bench::run(settings);
}

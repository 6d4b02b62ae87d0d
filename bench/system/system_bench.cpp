// Zone Remote as a user runs it, measured: idle CPU and memory of the app (in a window and
// offscreen), headless and amp-sim over a fixed window; press to wire for the app (clicks on a
// zone button, in the process and through the X server) beside the same clicks on a bare window,
// and for headless beside a process that only relays its input to the socket; launch to the
// first zone query; the CPU per status line nobody waits for, beside a bare reader of the same
// lines; the protocol's throughput; the quick scan of a silent /24 beside nmap's connect scan (as
// root). Each figure is printed beside its floor from the same run. Every socket stays on loopback.
// Run it through scripts/bench.sh, which starts Xvfb for the window.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "platform/sqlite_store.hpp"
#include "pushing_device.hpp"
#include "stamping_device.hpp"
#include "x_test_pointer.hpp"
#include "zone_remote_app.hpp"

namespace zr::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Distinct from every test's addresses, so a bench and a test run may share a machine.
constexpr const char* kIdleWindow = "127.0.90.11";
constexpr const char* kIdleOffscreen = "127.0.90.12";
constexpr const char* kIdleHeadless = "127.0.90.13";
constexpr const char* kLaunchWindow = "127.0.90.21";
constexpr const char* kLaunchOffscreen = "127.0.90.22";
constexpr const char* kLaunchHeadless = "127.0.90.23";
constexpr const char* kPress = "127.0.90.31";
constexpr const char* kBareClick = "127.0.90.32";
constexpr const char* kCall = "127.0.90.41";
constexpr const char* kRelay = "127.0.90.42";
constexpr const char* kBareSocket = "127.0.90.51";
constexpr const char* kStatusLines = "127.0.90.61";

struct Settings {
  fs::path build;
  double window = 20;
  int runs = 3;
  int presses = 50;
  bool display = false;
  // The parts measured; empty: all.
  std::vector<std::string> only;
};

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
double maximum(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

// A socket to port 8080 of `address`, sending at once like the app's.
int connectTo(const char* address) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(8080);
  inet_pton(AF_INET, address, &to.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
    throw std::runtime_error(std::string("cannot reach the bench device at ") + address);
  return fd;
}

// The floor of a click to the wire: one item filling a bare Qt Quick window, which writes its
// line to the device as the button is released, as the app's zone buttons act on release.
class ClickRelay : public QQuickItem {
 public:
  ClickRelay(QQuickItem* parent, int socket) : QQuickItem(parent), socket_(socket) {
    setAcceptedMouseButtons(Qt::LeftButton);
  }
  void setLine(const std::string& line) { line_ = line + "\n"; }

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (::write(socket_, line_.data(), line_.size()) < 0) std::perror("bare window");
  }

 private:
  int socket_;
  std::string line_;
};

struct Row {
  std::string figure, here, floor, goal;
};

// CPU seconds of the app and of the bare reader over a window of `seconds`, and the lines each
// was sent.
struct LineWindow {
  double seconds = 0, app = 0, floor = 0, lines = 0;
};
struct LineCpu {
  LineWindow idle, busy;
};

class Bench {
 public:
  Bench(Settings settings, fs::path scratch)
      : s_(std::move(settings)), scratch_(std::move(scratch)) {
    fs::create_directories(scratch_ / "data");
    fs::create_directories(scratch_ / "run");
    fs::permissions(scratch_ / "run", fs::perms::owner_all);
    // The programs keep their logs and app data here, not in the user's folders.
    env_ = {"ZONE_REMOTE_LOOPBACK_ONLY=1", "XDG_DATA_HOME=" + (scratch_ / "data").string(),
            "XDG_RUNTIME_DIR=" + (scratch_ / "run").string()};
  }

  void run() {
    if (wants("idle")) {
      std::cerr << "idle: " << s_.runs << " runs of " << s_.window << " s\n";
      idle();
    }
    if (wants("status-lines")) {
      std::cerr << "status lines\n";
      statusLines();
    }
    if (wants("launch")) {
      std::cerr << "launch to first query\n";
      launch();
    }
    if (wants("press")) {
      std::cerr << "press to wire\n";
      floorLatency();
      press();
      bareClick();
      call();
      relay();
    }
    if (wants("protocol")) {
      std::cerr << "protocol\n";
      protocol();
    }
    if (wants("scan")) {
      std::cerr << "quick scan\n";
      quickScan();
    }
    print();
  }

 private:
  bool wants(const std::string& part) const {
    return s_.only.empty() || std::find(s_.only.begin(), s_.only.end(), part) != s_.only.end();
  }
  fs::path program(const std::string& name) const {
    for (const char* dir : {"ui", "headless", "sim", "bench", "."})
      if (fs::exists(s_.build / dir / name)) return s_.build / dir / name;
    throw std::runtime_error("no " + name + " under " + s_.build.string());
  }
  std::vector<std::string> env(std::initializer_list<std::string> extra) const {
    std::vector<std::string> e = env_;
    e.insert(e.end(), extra);
    return e;
  }
  // A store whose remembered device and phone address are `address`.
  std::string store(const std::string& name, const std::string& address) const {
    const std::string path = (scratch_ / (name + ".db")).string();
    SqliteStore store(path);
    store.write("IP_CK", address);
    store.write("mobile_phone_IP", address);
    store.save();
    return path;
  }
  std::vector<std::string> app(const std::string& name, const std::string& address) const {
    return {program("zone-remote").string(), "--store", store(name, address), "--phone-address",
            address};
  }
  std::vector<std::string> headless(const std::string& name, const std::string& address,
                                    std::optional<double> wait) const {
    std::vector<std::string> argv{program("zone-remote-headless").string(), "--store",
                                  store(name, address), "--phone-address", address};
    if (wait) {
      const fs::path script = scratch_ / (name + ".zr");
      std::ofstream(script) << "wait " << *wait << "\n";
      argv.push_back(script.string());
    }
    return argv;
  }

  static bool listening(const char* address) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(8080);
    inet_pton(AF_INET, address, &to.sin_addr);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    close(fd);
    return ok;
  }

  void idle() {
    for (int run = 0; run < s_.runs; ++run) {
      ChildProcess sim({program("amp-sim").string(), "--bind",
                        std::string(kIdleWindow) + "," + kIdleOffscreen + "," + kIdleHeadless},
                       env({}));
      for (int i = 0; i < 100 && !listening(kIdleWindow); ++i) std::this_thread::sleep_for(20ms);
      std::map<std::string, std::unique_ptr<ChildProcess>> p;
      if (s_.display) {
        p["window"] = std::make_unique<ChildProcess>(app("idle-window", kIdleWindow),
                                                     env({"QT_QPA_PLATFORM=xcb"}));
        p["bare window"] = std::make_unique<ChildProcess>(
            std::vector<std::string>{program("bare_quick_window").string()},
            env({"QT_QPA_PLATFORM=xcb"}));
      }
      p["offscreen"] = std::make_unique<ChildProcess>(app("idle-offscreen", kIdleOffscreen),
                                                      env({"QT_QPA_PLATFORM=offscreen"}));
      p["bare offscreen"] = std::make_unique<ChildProcess>(
          std::vector<std::string>{program("bare_quick_window").string()},
          env({"QT_QPA_PLATFORM=offscreen"}));
      p["headless"] = std::make_unique<ChildProcess>(
          headless("idle-headless", kIdleHeadless, s_.window + 60), env({}));
      // Linked, zone 1 shown, every delayed call of the start done.
      std::this_thread::sleep_for(4s);
      std::map<std::string, double> before;
      for (auto& [name, child] : p) before[name] = child->cpuSeconds();
      const double simBefore = sim.cpuSeconds();
      std::this_thread::sleep_for(std::chrono::duration<double>(s_.window));
      for (auto& [name, child] : p) {
        cpu_[name].push_back(100 * (child->cpuSeconds() - before[name]) / s_.window);
        rss_[name].push_back(child->residentMiB());
      }
      cpu_["amp-sim"].push_back(100 * (sim.cpuSeconds() - simBefore) / s_.window);
      rss_["amp-sim"].push_back(sim.residentMiB());
    }
  }

  // The app and, beside it, a bare reader linked to one device. At each rate both are measured
  // over a window with no lines and then over one with them: a line's cost is what it adds to
  // the same process's idle.
  void statusLines() {
    PushingDevice device(kStatusLines);
    ChildProcess child(app("status-lines", kStatusLines),
                       env({s_.display ? "QT_QPA_PLATFORM=xcb" : "QT_QPA_PLATFORM=offscreen"}));
    ChildProcess floor({program("bare_reader").string(), kStatusLines}, env({}));
    std::this_thread::sleep_for(4s);
    const auto measure = [&](LineWindow& w) {
      const double app = child.cpuSeconds(), bare = floor.cpuSeconds();
      const unsigned long lines = device.pushed();
      const auto start = Clock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(s_.window));
      w.seconds = std::chrono::duration<double>(Clock::now() - start).count();
      w.app = child.cpuSeconds() - app;
      w.floor = floor.cpuSeconds() - bare;
      // Each line goes to both readers.
      w.lines = static_cast<double>(device.pushed() - lines) / 2;
    };
    for (const int rate : kLineRates) {
      device.setRate(0);
      std::this_thread::sleep_for(1s);
      measure(lineCpu_[rate].idle);
      device.setRate(rate);
      std::this_thread::sleep_for(1s);
      measure(lineCpu_[rate].busy);
    }
  }
  // CPU per line above the same process's idle, and for the app its share of a core with the
  // lines, idle included.
  std::string lineCost(bool app) {
    std::string text;
    for (const int rate : kLineRates) {
      if (!lineCpu_.count(rate)) continue;
      const LineCpu& c = lineCpu_[rate];
      if (!text.empty()) text += "; ";
      text += format("%.0f/s: ", rate);
      if (c.busy.lines <= 0) {
        text += "no lines";
        continue;
      }
      const double busy = app ? c.busy.app : c.busy.floor;
      const double idle = (app ? c.idle.app : c.idle.floor) / c.idle.seconds * c.busy.seconds;
      text += format("%.1f µs", 1e6 * (busy - idle) / c.busy.lines);
      if (app) text += format(" (%.3f %%)", 100 * busy / c.busy.seconds);
    }
    return text.empty() ? "n/a" : text;
  }
  std::string lineIdle() {
    std::vector<double> idle;
    for (const auto& [rate, c] : lineCpu_) idle.push_back(100 * c.idle.app / c.idle.seconds);
    return idle.empty() ? "n/a"
                        : format("%.3f–%.3f %%", *std::min_element(idle.begin(), idle.end()),
                                 *std::max_element(idle.begin(), idle.end()));
  }

  void launch() {
    StampingDevice device({kLaunchWindow, kLaunchOffscreen, kLaunchHeadless});
    struct Mode {
      std::string name;
      const char* address;
    };
    std::vector<Mode> modes{{"offscreen", kLaunchOffscreen}, {"headless", kLaunchHeadless}};
    if (s_.display) modes.insert(modes.begin(), {"window", kLaunchWindow});
    for (int run = 0; run < std::max(s_.runs, 5); ++run) {
      for (const Mode& m : modes) {
        std::vector<std::string> argv;
        std::vector<std::string> e;
        if (m.name == "headless") {
          argv = headless("launch-headless", m.address, 5);
          e = env({});
        } else {
          argv = app("launch-" + m.name, m.address);
          e = env({m.name == "window" ? "QT_QPA_PLATFORM=xcb" : "QT_QPA_PLATFORM=offscreen"});
        }
        const auto start = Clock::now();
        ChildProcess child(argv, e);
        if (auto at = device.arrival(m.address, "?11", start, 10s))
          launch_[m.name].push_back(milliseconds(*at - start));
      }
    }
  }

  // One line from a bare socket to the same device: what the wire itself costs.
  void floorLatency() {
    StampingDevice device({kBareSocket});
    const int fd = connectTo(kBareSocket);
    static constexpr char kQuery[] = "?11\n\r\n";
    for (int i = 0; i < s_.presses; ++i) {
      const auto start = Clock::now();
      if (::write(fd, kQuery, sizeof kQuery - 1) < 0) break;
      if (auto at = device.arrival(kBareSocket, "?11", start, 2s))
        socket_.push_back(milliseconds(*at - start));
      std::this_thread::sleep_for(20ms);
    }
    close(fd);
  }

  static QQuickItem* find(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = find(child, name)) return found;
    return nullptr;
  }
  static void spin(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // The app in this process, in a real event loop, clicked on zone buttons two ways: events made
  // in the process and handed to the window, and clicks through the X server with XTest, as a
  // user's reach it.
  void press() {
    StampingDevice device({kPress});
    ui::ZoneRemoteApp remote(ui::AppOptions{store("press", kPress), kPress, {"", false, false}});
    QQuickWindow* window = remote.open();
    if (!window || !QTest::qWaitForWindowExposed(window))
      throw std::runtime_error("the app's window did not open");
    if (!device.arrival(kPress, "?11", Clock::now() - 1h, 10s))
      throw std::runtime_error("the app did not link to the bench device");
    spin(1500ms);
    const auto zoneButton = [&](int zone) {
      const QString name = QStringLiteral("b%1_button").arg(zone);
      QQuickItem* button = find(window->contentItem(), name);
      if (!button) throw std::runtime_error("no " + name.toStdString());
      return button->mapToScene({button->width() / 2, button->height() / 2}).toPoint();
    };
    clicks(device, kPress, press_, zoneButton,
           [&](QPoint centre) { QTest::mouseClick(window, Qt::LeftButton, {}, centre); });
    if (!s_.display) return;
    XTestPointer pointer;
    clicks(
        device, kPress, xPress_, zoneButton, [&](QPoint) { pointer.click(); },
        [&](QPoint centre) {
          const QPoint at = window->mapToGlobal(centre);
          pointer.moveTo(at.x(), at.y());
        });
  }

  // The same clicks through the X server on a bare window of the app's size.
  void bareClick() {
    if (!s_.display) return;
    StampingDevice device({kBareClick});
    const int fd = connectTo(kBareClick);
    {
      QQuickWindow window;
      window.resize(390, 844);
      ClickRelay relay(window.contentItem(), fd);
      relay.setSize(window.size());
      window.show();
      if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the bare window did not open");
      spin(500ms);
      XTestPointer pointer;
      clicks(
          device, kBareClick, xBare_,
          [&](int zone) {
            relay.setLine("?1" + std::to_string(zone));
            return QPoint(window.width() / 2, window.height() / 2);
          },
          [&](QPoint) { pointer.click(); },
          [&](QPoint centre) {
            const QPoint at = window.mapToGlobal(centre);
            pointer.moveTo(at.x(), at.y());
          });
    }
    close(fd);
  }

  // Clicks zones 2 to 6 in turn with `click`, after `aim` at the `target` of each zone, and
  // times each from the click to its query on the wire at `address`.
  template <class Target, class Click, class Aim = void (*)(QPoint)>
  void clicks(
      StampingDevice& device, const char* address, std::vector<double>& times, Target target,
      Click click, Aim aim = [](QPoint) {}) {
    for (int i = 0; i < s_.presses; ++i) {
      const int zone = 2 + i % 5;
      const QPoint centre = target(zone);
      aim(centre);
      // The pointer's move is handled, and anything it shows drawn, before the click.
      spin(50ms);
      const std::string line = "?1" + std::to_string(zone);
      Clock::time_point start;
      std::optional<Clock::time_point> at;
      QEventLoop loop;
      std::thread waiter;
      QTimer::singleShot(0, &loop, [&] {
        start = Clock::now();
        click(centre);
        // Waited for on a thread of its own: the main thread is the app's alone, as it is when a
        // user clicks, and wakes for nothing of the bench's until the line is on the wire.
        waiter = std::thread([&, start] {
          at = device.arrival(address, line, start, 2s);
          QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
      });
      loop.exec();
      waiter.join();
      if (at) times.push_back(milliseconds(*at - start));
      spin(200ms);
    }
  }

  void call() {
    StampingDevice device({kCall});
    ChildProcess child(headless("call", kCall, std::nullopt), env({}), true);
    child.write("wait 1.5\n");
    if (!device.arrival(kCall, "?11", Clock::now() - 1h, 10s))
      throw std::runtime_error("headless did not link to the bench device");
    std::this_thread::sleep_for(2s);
    for (int i = 0; i < s_.presses; ++i) {
      const int zone = 2 + i % 5;
      const auto start = Clock::now();
      child.write("call b" + std::to_string(zone) + "_button\nwait 0.3\n");
      if (auto at = device.arrival(kCall, "?1" + std::to_string(zone), start, 3s))
        call_.push_back(milliseconds(*at - start));
      std::this_thread::sleep_for(500ms);
    }
  }

  // The same lines, at the same pace, through a process that only relays its standard input to
  // the socket: what waking a process on a pipe and then the device costs.
  void relay() {
    StampingDevice device({kRelay});
    ChildProcess child({program("pipe_relay").string(), kRelay}, env({}), true);
    // The relay is linked once its first line is through; that line is not timed.
    child.write("?11\n");
    if (!device.arrival(kRelay, "?11", Clock::now() - 1h, 10s))
      throw std::runtime_error("pipe_relay did not reach the bench device");
    std::this_thread::sleep_for(500ms);
    for (int i = 0; i < s_.presses; ++i) {
      const std::string line = "?1" + std::to_string(2 + i % 5);
      const auto start = Clock::now();
      child.write(line + "\n");
      if (auto at = device.arrival(kRelay, line, start, 3s))
        relay_.push_back(milliseconds(*at - start));
      std::this_thread::sleep_for(500ms);
    }
  }

  void protocol() {
    const fs::path out = scratch_ / "protocol.json";
    {
      ChildProcess bench({program("protocol_bench").string(),
                          "--benchmark_filter=^BM_CutStatusLine$|^BM_FrameStatusLines/1024$",
                          "--benchmark_out=" + out.string(), "--benchmark_out_format=json"},
                         env({}));
      bench.wait();
    }
    const auto json = nlohmann::json::parse(std::ifstream(out));
    for (const auto& b : json.at("benchmarks")) {
      const std::string name = b.at("name");
      if (name == "BM_CutStatusLine") cut_ = b.at("items_per_second").get<double>();
      if (name == "BM_FrameStatusLines/1024") {
        frameBytes_ = b.at("bytes_per_second").get<double>();
        frameLines_ = b.at("items_per_second").get<double>();
      }
    }
  }

  // quick_scan_bench silences a /24 in a network namespace of its own, so it needs root;
  // without root it writes nothing and the row says so.
  void quickScan() {
    const fs::path out = scratch_ / "quick_scan.json";
    {
      ChildProcess bench(
          {program("quick_scan_bench").string(), "--benchmark_filter=^BM_QuickScan(Nmap)?/",
           "--benchmark_out=" + out.string(), "--benchmark_out_format=json"},
          env({}));
      bench.wait();
    }
    if (!fs::exists(out)) return;
    const auto json = nlohmann::json::parse(std::ifstream(out));
    for (const auto& b : json.at("benchmarks")) {
      if (b.value("error_occurred", false)) continue;
      const std::string name = b.at("name");
      const double seconds = b.at("real_time").get<double>() / 1000;
      if (name.starts_with("BM_QuickScan/")) {
        scan_ = seconds;
        scanDevices_ = b.at("devices").get<double>();
        placedDevices_ = b.at("placed").get<double>();
      }
      if (name.starts_with("BM_QuickScanNmap/")) nmap_ = seconds;
    }
  }

  std::string scanRow() const {
    if (!scan_) return "n/a (needs root)";
    return format("%.3f s, %.0f of %.0f devices confirmed", *scan_, scanDevices_, placedDevices_);
  }
  std::string nmapRow() const {
    if (!scan_ || !nmap_) return "nmap not run";
    return format("`nmap -sT --min-rate 1000 --max-retries 0`: %.3f s (%.2f times the scan's)",
                  *nmap_, *nmap_ / *scan_);
  }

  std::string cpu(const std::string& name) {
    return cpu_.count(name) ? format("%.3f %%", median(cpu_[name])) : "n/a";
  }
  std::string rss(const std::string& name) {
    return rss_.count(name) ? format("%.1f MiB", median(rss_[name])) : "n/a";
  }
  static std::string latency(const std::vector<double>& v) {
    return v.empty() ? "n/a" : format("median %.2f ms, max %.2f ms", median(v), maximum(v));
  }

  void print() {
    const std::string bareSocket = "bare loopback socket: " + latency(socket_);
    const std::vector<Row> rows{
        // The stores leave the live refresh at its default: a zone query every two seconds.
        {"idle CPU, `zone-remote` in a window (Xvfb), live refresh on", cpu("window"),
         "bare Qt Quick window: " + cpu("bare window"), "< 0.2 %"},
        {"idle CPU, `zone-remote` offscreen, live refresh on", cpu("offscreen"),
         "bare Qt Quick window: " + cpu("bare offscreen"), "< 0.2 %"},
        {"idle CPU, `zone-remote-headless`, live refresh on", cpu("headless"), "", "< 0.1 %"},
        {"idle CPU, `amp-sim` (three links)", cpu("amp-sim"), "", ""},
        {"RSS, `zone-remote` in a window", rss("window"),
         "bare Qt Quick window: " + rss("bare window"), "≤ 60 MB"},
        {"RSS, `zone-remote` offscreen", rss("offscreen"),
         "bare Qt Quick window: " + rss("bare offscreen"), ""},
        {"RSS, `zone-remote-headless`", rss("headless"), "", ""},
        {"RSS, `amp-sim`", rss("amp-sim"), "", ""},
        {"press → wire, app in a window, a click through the X server (XTest)", latency(xPress_),
         "bare Qt Quick window, the same clicks: " + latency(xBare_) +
             "; in-process click: " + latency(press_),
         "median ≤ 1 ms"},
        {"press → wire, app in a window, an in-process click", latency(press_), bareSocket,
         "median ≤ 2 ms, max ≤ 5 ms"},
        {"`call` → wire, headless", latency(call_),
         "a process relaying its standard input to the socket: " + latency(relay_) + "; " +
             bareSocket,
         "≤ 2 ms"},
        {"launch → first zone query, app in a window", latency(launch_["window"]),
         "headless: " + latency(launch_["headless"]), "≤ 80 ms"},
        {"launch → first zone query, app offscreen", latency(launch_["offscreen"]),
         "headless: " + latency(launch_["headless"]), "≤ 80 ms"},
        {"status-line cutting", format("%.1f M lines/s", cut_ / 1e6), "", "≥ 50 M lines/s"},
        {"line framing, 1 KiB reads",
         format("%.2f GB/s (%.1f M lines/s)", frameBytes_ / 1e9, frameLines_ / 1e6), "",
         "≥ 1 GB/s"},
        {std::string("CPU per unchanged status line above idle, `zone-remote` ") +
             (s_.display ? "in a window" : "offscreen") + ", live refresh on (its share of a core)",
         lineCost(true),
         "a bare reader of the same lines, each read as it comes: " + lineCost(false) +
             (cut_ > 0 && frameLines_ > 0
                  ? format("; cutting + framing: %.0f ns", 1e9 / cut_ + 1e9 / frameLines_)
                  : "") +
             "; app idle " + lineIdle(),
         "≤ 20 µs; 1,000/s < 0.5 %"},
        {"quick scan of a silent /24, each device confirmed by a status line", scanRow(), nmapRow(),
         "≤ 0.35 s"},
    };
    std::cout << "Idle over " << s_.window << " s, median of " << s_.runs << " runs; " << s_.presses
              << " presses; " << std::thread::hardware_concurrency() << " cores.\n\n"
              << "| figure | here | floor, same run | goal |\n|---|---|---|---|\n";
    for (const Row& r : rows)
      std::cout << "| " << r.figure << " | " << r.here << " | " << r.floor << " | " << r.goal
                << " |\n";
  }

  Settings s_;
  fs::path scratch_;
  std::vector<std::string> env_;
  static constexpr int kLineRates[] = {10, 100, 1000};
  std::map<std::string, std::vector<double>> cpu_, rss_, launch_;
  // By rate: the windows without lines and with them.
  std::map<int, LineCpu> lineCpu_;
  std::vector<double> socket_, press_, xPress_, xBare_, call_, relay_;
  double cut_ = 0, frameBytes_ = 0, frameLines_ = 0;
  std::optional<double> scan_, nmap_;
  double scanDevices_ = 0, placedDevices_ = 0;
};

}  // namespace
}  // namespace zr::bench

int main(int argc, char** argv) {
  setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1);
  QGuiApplication app(argc, argv);
  CLI::App cli{"Zone Remote's idle cost, latency and start-up, beside their floors"};
  zr::bench::Settings settings;
  std::string build;
  cli.add_option("--build", build, "build tree holding the programs")->required();
  cli.add_option("--window", settings.window, "seconds each idle measurement lasts")
      ->check(CLI::PositiveNumber);
  cli.add_option("--runs", settings.runs, "idle runs (the median is shown)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--presses", settings.presses, "presses and calls timed")
      ->check(CLI::PositiveNumber);
  cli.add_option("--only", settings.only, "measure only these parts; the other rows say n/a")
      ->check(CLI::IsMember({"idle", "status-lines", "launch", "press", "protocol", "scan"}));
  CLI11_PARSE(cli, argc, argv);
  settings.build = build;
  settings.display = std::getenv("DISPLAY") != nullptr;
  const auto scratch =
      std::filesystem::temp_directory_path() / ("zone-remote-bench-" + std::to_string(getpid()));
  try {
    zr::bench::Bench(settings, scratch).run();
  } catch (const std::exception& e) {
    std::cerr << "system_bench: " << e.what() << '\n';
    std::filesystem::remove_all(scratch);
    return 1;
  }
  std::filesystem::remove_all(scratch);
  return 0;
}

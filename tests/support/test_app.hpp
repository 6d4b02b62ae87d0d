#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controller/control_v1.hpp"
#include "controller/fields.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/host.hpp"
#include "scenes/scenes.hpp"
#include "support/recording_apps.hpp"

namespace zr::testing {

// The app's scenes on a given clock, network and store, driven frame by frame.
class TestApp {
 public:
  static constexpr double kFrame = 1.0 / 60;

  TestApp(Clock& clock, Network& network, Store& store)
      : world{store, network, {}, apps, {}}, host(clock, log) {
    registerScenes(host, world);
    host.setTeller([this](const std::string& text) { told.push_back(text); });
  }
  ~TestApp() { host.shutdown(); }

  void load() { host.loadScene(kMainSceneIndex); }

  // Called before every frame: a virtual clock advances here, a real one sleeps.
  std::function<void()> beforeFrame = [this] { host.clock().sleep(kFrame); };
  // Called after every frame: in-memory devices settle their answers here.
  std::function<void()> afterFrame = [] {};

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      beforeFrame();
      host.step();
      afterFrame();
    }
  }
  void runFor(double seconds) {
    const double end = host.clock().now() + seconds - kFrame / 2;
    while (host.clock().now() < end) frames(1);
  }
  // Frame by frame until `done` holds or `seconds` of app time have passed.
  bool until(const std::function<bool()>& done, double seconds) {
    const double end = host.clock().now() + seconds;
    // Asked once per frame: a state another thread passes through may be gone when asked again.
    while (!done()) {
      if (host.clock().now() >= end) return false;
      frames(1);
    }
    return true;
  }

  control_v1& controller() {
    auto* c = host.scene() ? dynamic_cast<control_v1*>(host.scene()->component(kControllerName))
                           : nullptr;
    if (!c) throw std::runtime_error("the main screen is not loaded");
    return *c;
  }
  template <class W>
  W& widget(const std::string& name) {
    return host.scene()->widgets().get<W>(name);
  }
  std::string text(const std::string& label) { return widget<Label>(label).text(); }
  std::string picture(const std::string& image) { return widget<Image>(image).picture(); }

  // Every debug-log line so far.
  const std::vector<std::string>& logLines() {
    for (auto& line : log.take()) lines_.push_back(std::move(line));
    return lines_;
  }
  bool logged(const std::string& line) {
    const auto& all = logLines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

  DebugLog log;
  // What the host was asked to tell the user, oldest first.
  std::vector<std::string> told;
  RecordingApps apps;
  AppWorld world;
  Host host;

 private:
  std::vector<std::string> lines_;
};

}  // namespace zr::testing

#include "gestures/blink.hpp"
#include "gestures/close_program.hpp"
#include "gestures/tilt_watchers.hpp"
#include "scenes/device_overview.hpp"
#include "scenes/scenes.hpp"

namespace zr {

namespace {

// What every landscape page holds: the watcher that tilts back to the main screen with its
// reading, the button that does the same, and a blinking hint to tilt back.
std::unique_ptr<Scene> landscapePage(Host& host, AppWorld& world, int index) {
  auto scene = std::make_unique<Scene>(index);
  WidgetRegistry& w = scene->widgets();
  auto watcher = scene->add("手機側翻01", std::make_shared<手機側翻01>(host, world.orientation));
  watcher->text = &w.add<Label>("tilt_text");
  scene->add("手機翻轉", std::make_shared<手機翻轉>(host));
  scene->add("閃爍圖標", std::make_shared<閃爍圖標>(host, w.add<Panel>("tilt_back_hint", false)));
  return scene;
}

}  // namespace

std::unique_ptr<Scene> makeOverviewScene(Host& host, AppWorld& world) {
  auto scene = landscapePage(host, world, kOverviewSceneIndex);
  WidgetRegistry& w = scene->widgets();
  for (const std::string& label : DeviceOverview::labelNames()) w.add<Label>(label);
  scene->add("DeviceOverview", std::make_shared<DeviceOverview>(world.store, w));
  return scene;
}

std::unique_ptr<Scene> makeGesturesScene(Host& host, AppWorld& world) {
  auto scene = landscapePage(host, world, kGesturesSceneIndex);
  scene->add("ExitButton", std::make_shared<ExitButton>(host));
  return scene;
}

}  // namespace zr

#pragma once

#include "controller/control_v1.hpp"
#include "controller/scene_index.hpp"
#include "platform/apps_and_links.hpp"
#include "platform/host.hpp"
#include "platform/network.hpp"
#include "platform/orientation.hpp"
#include "platform/store.hpp"

namespace zr {

inline constexpr const char* kControllerName = "control_v1";
inline constexpr const char* kQuickScanName = "QuickScan";
inline constexpr const char* kAllZonesName = "AllZones";

// What every scene is built from; the app owns it for its whole run.
struct AppWorld {
  Store& store;
  Network& network;
  control_v1_statics statics;
  AppsAndLinks& apps;
  // Set by each scene at its start; the front end follows it.
  ScreenOrientation orientation;
};

// Registers every scene of the app with the host.
void registerScenes(Host& host, AppWorld& world);

// The main screen: its widgets, its controller and the bindings of widget events.
std::unique_ptr<Scene> makeMainScene(Host& host, AppWorld& world);
// Landscape pages that need no link: what the store remembers, and the gestures and keys.
std::unique_ptr<Scene> makeOverviewScene(Host& host, AppWorld& world);
std::unique_ptr<Scene> makeGesturesScene(Host& host, AppWorld& world);
// Ends the app on its first frame.
std::unique_ptr<Scene> makeExitScene(Host& host);
// Shown while the app is paused; returns to the main screen.
std::unique_ptr<Scene> makePauseScene(Host& host);
// The main screen's rename panels and gestures, added after its controller.
void addNamesAndGestures(Scene& scene, Host& host, AppWorld& world, control_v1& controller);

}  // namespace zr

#pragma once

#include <QQmlApplicationEngine>

#include "app_options.hpp"
#include "host_driver.hpp"
#include "orientation_follower.hpp"
#include "platform/asio_network.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/desktop_apps.hpp"
#include "platform/host.hpp"
#include "platform/sqlite_store.hpp"
#include "scene_bridge.hpp"
#include "scenes/scenes.hpp"
#include "tilt_input.hpp"

class QQuickWindow;

namespace zr::ui {

// The whole app: store, network, host with its scenes, and the QML screens over them. Needs a
// QGuiApplication.
class ZoneRemoteApp {
 public:
  explicit ZoneRemoteApp(const AppOptions& options);
  ~ZoneRemoteApp();
  ZoneRemoteApp(const ZoneRemoteApp&) = delete;
  ZoneRemoteApp& operator=(const ZoneRemoteApp&) = delete;

  // Loads the main screen, opens the window and starts the frames. Null if QML failed to load.
  QQuickWindow* open();

  Host& host() { return host_; }
  Store& store() { return store_; }
  SceneBridge& bridge() { return bridge_; }
  HostDriver& driver() { return driver_; }

 private:
  SqliteStore store_;
  AsioNetwork network_;
  RealClock clock_;
  DebugLog log_;
  DesktopAppsAndLinks apps_;
  AppWorld world_;
  Host host_;
  SceneBridge bridge_;
  HostDriver driver_;
  TiltInput tilt_;
  OrientationFollower orientation_;
  // Last, so the screens go before what they show.
  QQmlApplicationEngine engine_;
};

}  // namespace zr::ui

#pragma once

#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/desktop_apps.hpp"
#include "platform/host.hpp"
#include "platform/network.hpp"
#include "platform/store.hpp"
#include "scenes/scenes.hpp"

namespace zr {

// The app with no desktop, its main screen loaded: starting an app and opening an address are
// only written to the log.
class HeadlessApp {
 public:
  HeadlessApp(Store& store, Network& network, Clock& clock, DebugLog& log);
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  Host& host() { return host_; }

 private:
  DesktopAppsAndLinks apps_;
  AppWorld world_;
  Host host_;
};

}  // namespace zr

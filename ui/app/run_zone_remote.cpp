/*
 * Turns a whole run of the app into an exit status, with standard exceptions ending as 1 and a
 * store failure first getting its own window and event loop.
 */
#include "run_zone_remote.hpp"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "platform/store.hpp"
#include "quit_on_signals.hpp"
#include "store_error_window.hpp"
#include "zone_remote_app.hpp"

namespace zr::ui {

int runZoneRemote(const AppOptions& options) {
  try {
    // Declared before the app, so it outlives it and still catches signals during teardown.
    const QuitOnSignals endsOnSignals;
    ZoneRemoteApp remote(options);
    if (!remote.open()) return 1;
    return QGuiApplication::exec();
  } catch (const StoreError& e) {
    std::fprintf(stderr, "zone-remote: %s\n", e.what());
    // Started from a launcher, nobody reads standard error.
    StoreErrorWindow window(e);
    if (window.open()) QGuiApplication::exec();
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zone-remote: %s\n", e.what());
    return 1;
  }
}

}  // namespace zr::ui

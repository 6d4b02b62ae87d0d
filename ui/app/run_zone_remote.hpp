#pragma once

#include "app_options.hpp"

namespace zr::ui {

// Runs the app until it ends; returns the exit status. A store that cannot be opened shows its
// window instead of the screens (and goes to standard error), and the status is 1 once the user
// closes it. Needs a QGuiApplication.
int runZoneRemote(const AppOptions& options);

}  // namespace zr::ui

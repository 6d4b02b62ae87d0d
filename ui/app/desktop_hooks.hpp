#pragma once

#include "platform/desktop_apps.hpp"

namespace zr::ui {

// Starting a configured command and opening a web address through Qt: the command line is split
// as a shell would split it but runs without one; the address goes to the desktop's opener.
DesktopAppsAndLinks::Hooks desktopHooks();

}  // namespace zr::ui

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/apps_and_links.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/store.hpp"

namespace zr {

// Apps and links on a desktop, which has no package manager: a package counts as installed when
// the user has stored a command line for it, and starting it runs that command. With
// ZONE_REMOTE_LOOPBACK_ONLY=1 a web address is written to the debug log and never opened. A
// desktop program opens a second window where a phone would bring the running app forward, so a
// second start of the same command within the setting "app_start_once_seconds" is logged and
// taken as done.
class DesktopAppsAndLinks : public AppsAndLinks {
 public:
  struct Hooks {
    // Start the command line as its own program, without a shell; throw AppError on failure.
    std::function<void(const std::string& command)> run;
    // Open the address; throw AppError when nothing opens it.
    std::function<void(const std::string& address)> open;
  };

  DesktopAppsAndLinks(Store& store, DebugLog& log, const Clock& clock, Hooks hooks);

  // The store key of a package's command line: "app_command_" + package.
  static std::string commandKey(std::string_view package);

  std::unique_ptr<AppLaunch> launchFor(const std::string& package) override;
  void start(const AppLaunch* launch) override;
  void openAddress(const std::string& address) override;

 private:
  Store& store_;
  DebugLog& log_;
  const Clock& clock_;
  Hooks hooks_;
  std::string lastCommand_;
  double lastStart_ = 0;
};

}  // namespace zr

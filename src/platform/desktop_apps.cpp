/*
 * Turns a stored command line into a launch object and runs it through the caller's hooks.
 * launchFor reads the store, and start accepts only what launchFor made. The last command and its
 * start time are kept in memory, so a new object does not know of earlier starts.
 */
#include "platform/desktop_apps.hpp"

#include "platform/network.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

// Carries the command as launchFor read it; a later change in the store does not affect this
// launch.
class CommandLaunch : public AppLaunch {
 public:
  CommandLaunch(const std::string& package, std::string command)
      : AppLaunch(package), command(std::move(command)) {}
  const std::string command;
};

}  // namespace

DesktopAppsAndLinks::DesktopAppsAndLinks(Store& store, DebugLog& log, const Clock& clock,
                                         Hooks hooks)
    : store_(store), log_(log), clock_(clock), hooks_(std::move(hooks)) {}

std::string DesktopAppsAndLinks::commandKey(std::string_view package) {
  return "app_command_" + std::string(package);
}

std::unique_ptr<AppLaunch> DesktopAppsAndLinks::launchFor(const std::string& package) {
  const auto command = store_.find(commandKey(package));
  // A command of only spaces and tabs counts as not installed.
  if (!command || command->find_first_not_of(" \t") == std::string::npos) return nullptr;
  return std::make_unique<CommandLaunch>(package, *command);
}

void DesktopAppsAndLinks::start(const AppLaunch* launch) {
  const auto* command = dynamic_cast<const CommandLaunch*>(launch);
  // The cast gives null both for a null launch and for one of another type.
  if (!command) throw AppError("no app to start: it is not installed");
  double once = 0;
  try {
    once = std::stod(store_.read(settings::kAppStartOnce, settings::kAppStartOnceDefault));
  } catch (const std::exception&) {
    // A value that is no number starts the program every time.
  }
  const double now = clock_.now();
  // With a setting of 5 and a start at 10, a repeat at 13 is only logged and one at 15 runs: a
  // skipped repeat does not extend the time.
  if (once > 0 && !lastCommand_.empty() && command->command == lastCommand_ &&
      now - lastStart_ < once) {
    log_.write("started once already: " + command->command);
    return;
  }
  hooks_.run(command->command);
  // Reached only if the hook did not throw, so a failed start can be repeated at once.
  lastCommand_ = command->command;
  lastStart_ = now;
}

void DesktopAppsAndLinks::openAddress(const std::string& address) {
  if (loopbackOnly()) {
    log_.write("not opened under ZONE_REMOTE_LOOPBACK_ONLY: " + address);
    return;
  }
  hooks_.open(address);
}

}  // namespace zr

#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace zr {

struct AppError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the platform hands out for an installed app so that it can be started; a phone build
// keeps its own references in it, and they go with the handle.
class AppLaunch {
 public:
  explicit AppLaunch(std::string package) : package_(std::move(package)) {}
  virtual ~AppLaunch() = default;
  AppLaunch(const AppLaunch&) = delete;
  AppLaunch& operator=(const AppLaunch&) = delete;
  const std::string& package() const { return package_; }

 private:
  std::string package_;
};

// Other apps on the device and the web: start an app by package name, open a web address.
class AppsAndLinks {
 public:
  virtual ~AppsAndLinks() = default;
  // The launch of an installed package; null when it is not installed.
  virtual std::unique_ptr<AppLaunch> launchFor(const std::string& package) = 0;
  // Asks the platform to start the app, which decides what starting a running app does.
  // Throws AppError without a launch or when the start fails.
  virtual void start(const AppLaunch* launch) = 0;
  // Hands the address to the system, which opens it in a browser or the store app. Throws
  // AppError when nothing opens it.
  virtual void openAddress(const std::string& address) = 0;
};

}  // namespace zr

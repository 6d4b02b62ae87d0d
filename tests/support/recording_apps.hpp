#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/apps_and_links.hpp"

namespace zr::testing {

// Apps and links that only record what they are asked: which packages count as installed is
// the test's choice, and nothing is ever started or opened.
class RecordingApps : public AppsAndLinks {
 public:
  std::unique_ptr<AppLaunch> launchFor(const std::string& package) override {
    asked.push_back(package);
    if (!installed.count(package)) return nullptr;
    return std::make_unique<Launch>(package, *this);
  }
  void start(const AppLaunch* launch) override {
    if (!launch) throw AppError("not installed");
    started.push_back(launch->package());
  }
  void openAddress(const std::string& address) override {
    if (!canOpen) throw AppError("nothing opens " + address);
    opened.push_back(address);
  }

  std::set<std::string> installed;
  bool canOpen = true;
  std::vector<std::string> asked;
  std::vector<std::string> started;
  std::vector<std::string> opened;
  // Launches handed out and not yet released.
  int liveLaunches = 0;

 private:
  class Launch : public AppLaunch {
   public:
    Launch(const std::string& package, RecordingApps& owner) : AppLaunch(package), owner_(owner) {
      ++owner_.liveLaunches;
    }
    ~Launch() override { --owner_.liveLaunches; }

   private:
    RecordingApps& owner_;
  };
};

}  // namespace zr::testing

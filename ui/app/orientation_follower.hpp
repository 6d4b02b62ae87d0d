#pragma once

#include "platform/orientation.hpp"

class QWindow;

namespace zr::ui {

// Turns the window to the orientation the scene asks for: a desktop window is resized to the
// other aspect, and the content orientation is reported to the platform.
class OrientationFollower {
 public:
  explicit OrientationFollower(ScreenOrientation& orientation) : orientation_(orientation) {}
  ~OrientationFollower();
  OrientationFollower(const OrientationFollower&) = delete;
  OrientationFollower& operator=(const OrientationFollower&) = delete;

  void watch(QWindow* window);

 private:
  void follow(Orientation orientation);

  ScreenOrientation& orientation_;
  QWindow* window_ = nullptr;
};

}  // namespace zr::ui

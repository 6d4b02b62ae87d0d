#pragma once

#include <functional>

namespace zr {

enum class Orientation { Portrait, LandscapeRight };

// The screen orientation as the scenes fix it at their start; a front end turns its screen to
// follow.
class ScreenOrientation {
 public:
  Orientation get() const { return orientation_; }
  void set(Orientation orientation) {
    orientation_ = orientation;
    if (observer_) observer_(orientation);
  }
  void onChange(std::function<void(Orientation)> observer) { observer_ = std::move(observer); }

 private:
  Orientation orientation_ = Orientation::Portrait;
  std::function<void(Orientation)> observer_;
};

}  // namespace zr

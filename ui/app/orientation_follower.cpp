/*
 * Applies the orientation in force when watch is called, then each change, to the watched window.
 */
#include "orientation_follower.hpp"

#include <QWindow>

namespace zr::ui {

// The callback captures this object, so it is removed first.
OrientationFollower::~OrientationFollower() { orientation_.onChange(nullptr); }

void OrientationFollower::watch(QWindow* window) {
  window_ = window;
  orientation_.onChange([this](Orientation o) { follow(o); });
  follow(orientation_.get());
}

void OrientationFollower::follow(Orientation orientation) {
  if (!window_) return;
  const bool landscape = orientation == Orientation::LandscapeRight;
  // Landscape right is the device turned clockwise, which Qt calls inverted landscape.
  window_->reportContentOrientationChange(landscape ? Qt::InvertedLandscapeOrientation
                                                    : Qt::PortraitOrientation);
  const QSize size = window_->size();
  // Landscape turns 400x800 into 800x400; a window already wide keeps its size.
  if ((size.width() > size.height()) != landscape) window_->resize(size.transposed());
}

}  // namespace zr::ui

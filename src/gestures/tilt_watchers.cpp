/*
 * Turns tilt readings into scene changes: a watcher's frame copies the tilt, maps x to a scene or
 * to none, and passes both to act, which shows the reading and decides whether to load. start sets
 * the orientation and schedules sgo, which arms the watcher. The last class loads scenes directly
 * from exposed operations, with no arming.
 */
#include "gestures/tilt_watchers.hpp"

#include <charconv>

#include "controller/scene_index.hpp"

namespace zr {

std::string readingText(float value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminator, so result.ptr marks the end of the text; 32 characters are
  // enough for the shortest form of a float.
  return std::string(digits, result.ptr);
}

TiltWatcher::TiltWatcher(Host& host, ScreenOrientation& screen, Orientation orientation)
    : host_(host), screen_(screen), orientation_(orientation) {
  expose("sgo", [this] { sgo(); });
}

void TiltWatcher::start() {
  screen_.set(orientation_);
  host_.after(kArmingDelay, "sgo", [this] { sgo(); });
}

void TiltWatcher::sgo() { 開始執行 = true; }

void TiltWatcher::act(float x, float y, float z, std::optional<int> scene) {
  if (text) text->setText("x=" + readingText(x) + " y=" + readingText(y) + " z=" + readingText(z));
  if (firstFrame_) {
    heldSinceStart_ = scene.has_value();
    firstFrame_ = false;
  }
  // Only a reading that asks for no scene clears the hold. With x at -0.95 from the first frame
  // on, nothing loads even once armed; after x passes through 0, the next -0.95 loads.
  if (!scene) heldSinceStart_ = false;
  if (開始執行 && scene && !heldSinceStart_) host_.loadScene(*scene);
}

手機側翻01::手機側翻01(Host& host, ScreenOrientation& screen)
    : TiltWatcher(host, screen, Orientation::LandscapeRight) {}

void 手機側翻01::frame() {
  x1 = static_cast<float>(input().tiltX);
  y1 = static_cast<float>(input().tiltY);
  z1 = static_cast<float>(input().tiltZ);
  // The float reading is compared as a double: -0.8f lies just below -0.8.
  act(x1, y1, z1, x1 < -0.8 ? std::optional(kMainSceneIndex) : std::nullopt);
}

手機翻轉02::手機翻轉02(Host& host, ScreenOrientation& screen)
    : TiltWatcher(host, screen, Orientation::Portrait) {}

void 手機翻轉02::frame() {
  x = static_cast<float>(input().tiltX);
  y = static_cast<float>(input().tiltY);
  z = static_cast<float>(input().tiltZ);
  // As doubles, 0.9f and -0.9f lie just inside the thresholds.
  std::optional<int> scene;
  if (x > 0.9) scene = kOverviewSceneIndex;
  if (x < -0.9) scene = kGesturesSceneIndex;
  act(x, y, z, scene);
}

手機翻轉::手機翻轉(Host& host) : host_(host) {
  expose("手機側翻", [this] { 手機側翻(); });
  expose("手機正向", [this] { 手機正向(); });
}

void 手機翻轉::手機側翻() { host_.loadScene(kOverviewSceneIndex); }

void 手機翻轉::手機正向() { host_.loadScene(kMainSceneIndex); }

}  // namespace zr

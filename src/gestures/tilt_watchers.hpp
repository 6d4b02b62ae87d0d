#pragma once

#include <optional>

#include "platform/host.hpp"
#include "platform/orientation.hpp"

namespace zr {

// What both tilt watchers share: the orientation set at scene start, the arming delay, the
// reading shown every frame. A tilt already held when the scene started counts only once it
// has been let go, so the tilt that brought the user here cannot send them straight back.
// A new reading is new input, which gets its own frame, so an armed watcher needs none of its
// own.
class TiltWatcher : public Component {
 public:
  static constexpr double kArmingDelay = 2.0;

  void start() override;
  void sgo();

  bool 開始執行 = false;
  Label* text = nullptr;

 protected:
  TiltWatcher(Host& host, ScreenOrientation& screen, Orientation orientation);
  // Shows the reading, then loads `scene` (the one the reading asks for) once armed.
  void act(float x, float y, float z, std::optional<int> scene);
  const Input& input() const { return host_.input(); }

 private:
  Host& host_;
  ScreenOrientation& screen_;
  Orientation orientation_;
  bool firstFrame_ = true;
  bool heldSinceStart_ = false;
};

// Landscape scenes: tilting the other way leads back to scene 0.
class 手機側翻01 : public TiltWatcher {
 public:
  手機側翻01(Host& host, ScreenOrientation& screen);
  void frame() override;

  float x1 = 0, y1 = 0, z1 = 0;
};

// The portrait main screen: tilting to one side leads to scene 1, to the other to scene 2.
class 手機翻轉02 : public TiltWatcher {
 public:
  手機翻轉02(Host& host, ScreenOrientation& screen);
  void frame() override;

  float x = 0, y = 0, z = 0;
};

// Buttons that do what a tilt does.
class 手機翻轉 : public Component {
 public:
  explicit 手機翻轉(Host& host);
  void 手機側翻();
  void 手機正向();

 private:
  Host& host_;
};

// The default decimal text of a reading: the shortest digits that read back as the same float.
std::string readingText(float value);

}  // namespace zr

#pragma once

#include "controller/scene_index.hpp"
#include "platform/host.hpp"

namespace zr {

// Ends the app on the first frame of its scene, which the scene's start brings.
class 關閉程式 : public Component {
 public:
  explicit 關閉程式(Host& host) : host_(host) {}
  void frame() override { host_.requestQuit(); }

 private:
  Host& host_;
};

// The quit button: goes to the exit scene, whose first frame ends the app.
class ExitButton : public Component {
 public:
  explicit ExitButton(Host& host) : host_(host) {
    expose("quit", [this] { host_.loadScene(kExitSceneIndex); });
  }

 private:
  Host& host_;
};

}  // namespace zr

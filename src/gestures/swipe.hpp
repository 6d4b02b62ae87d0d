#pragma once

#include "controller/control_v1.hpp"
#include "platform/host.hpp"

namespace zr {

class gDefine {
 public:
  enum class Direction : int { Up = 0, Down = 1, Left = 2, Right = 3 };
};

// The name the debug log prints for a direction.
const char* directionName(gDefine::Direction direction);

// Classifies every release of the primary pointer and, for a horizontal swipe of more than 90
// pixels, steps the selected zone of the current unit to the previous or the next zone. Only a
// press that began on the swipe area (a pointer-down on this component's control in the same
// frame) may step: a drag elsewhere, on a slider say, is classified and logged only.
class Example_Hand : public Component {
 public:
  static constexpr float kThreshold = 90;

  // Screen pixels, origin at the bottom left, y growing upward.
  struct Position {
    float x = 0, y = 0;
  };

  Example_Hand(Host& host, control_v1_statics& statics);

  void frame() override { MouseInput(); }
  void pointer(PointerEvent event) override;
  bool needsFrames() const override { return held_ || pressedOnArea_; }

  void MouseInput();
  gDefine::Direction HandDirection(Position StartPos, Position EndPos);
  void Left_1();
  void Right_1();

 private:
  gDefine::Direction classify(Position start, Position end, bool mayStep);
  // Steps only while swipes are allowed and no panel is open.
  bool stepsAllowed() const;

  Host& host_;
  control_v1_statics& statics_;
  Position m_screenPos;
  bool pressedOnArea_ = false;
  bool swipe_ = false;  // the press being held began on the swipe area
  bool held_ = false;
};

}  // namespace zr

#include "gestures/swipe.hpp"

#include <cmath>
#include <sstream>

namespace zr {

namespace {

std::string pixels(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

const char* directionName(gDefine::Direction direction) {
  switch (direction) {
    case gDefine::Direction::Up:
      return "Up";
    case gDefine::Direction::Down:
      return "Down";
    case gDefine::Direction::Left:
      return "Left";
    case gDefine::Direction::Right:
      return "Right";
  }
  return "?";
}

Example_Hand::Example_Hand(Host& host, control_v1_statics& statics)
    : host_(host), statics_(statics) {
  expose("Left_1", [this] { Left_1(); });
  expose("Right_1", [this] { Right_1(); });
}

void Example_Hand::pointer(PointerEvent event) {
  if (event == PointerEvent::Down) pressedOnArea_ = true;
}

void Example_Hand::MouseInput() {
  const Input& input = host_.input();
  const Position at{static_cast<float>(input.pointerX), static_cast<float>(input.pointerY)};
  if (input.pointerDown) {
    m_screenPos = at;
    swipe_ = pressedOnArea_;
    held_ = true;
  }
  // The area's pointer-down and the polled press come from one event: a mark left without its
  // press must not make a later press elsewhere a swipe.
  pressedOnArea_ = false;
  if (input.pointerUp) {
    const gDefine::Direction direction = classify(m_screenPos, at, swipe_);
    host_.log().write(std::string("mDirection: ") + directionName(direction));
    swipe_ = false;
    held_ = false;
  }
}

gDefine::Direction Example_Hand::HandDirection(Position StartPos, Position EndPos) {
  return classify(StartPos, EndPos, true);
}

gDefine::Direction Example_Hand::classify(Position start, Position end, bool mayStep) {
  const float dx = start.x - end.x;
  const float dy = start.y - end.y;
  if (std::abs(dx) > std::abs(dy)) {
    host_.log().write(" StartPos.x:" + pixels(start.x));
    host_.log().write(" EndPos.x:" + pixels(end.x));
    if (start.x > end.x) {
      if (mayStep && start.x - end.x > kThreshold) Left_1();
      return gDefine::Direction::Left;
    }
    if (mayStep && end.x - start.x > kThreshold) Right_1();
    return gDefine::Direction::Right;
  }
  return m_screenPos.y > end.y ? gDefine::Direction::Down : gDefine::Direction::Up;
}

bool Example_Hand::stepsAllowed() const { return statics_.mDirection_ms_ck && !statics_.P_ck; }

// From the first zone a left step asks for the selected zone again; there is no wrap-around.
void Example_Hand::Left_1() {
  if (!stepsAllowed()) return;
  auto& s = statics_;
  s.mDirection_ms = s.mDirection_ms == 1 ? s.Select_button_RX : s.Select_button_RX - 1;
  s.Select_button = s.mDirection_ms;
}

// Bounded by the unit's zone count; a count other than 6 or 4 steps nothing.
void Example_Hand::Right_1() {
  if (!stepsAllowed()) return;
  auto& s = statics_;
  for (const int bound : {6, 4}) {
    if (s.判斷6或4開關 != bound) continue;
    s.mDirection_ms = s.mDirection_ms == bound ? s.Select_button_RX : s.Select_button_RX + 1;
    s.Select_button = s.mDirection_ms;
  }
}

}  // namespace zr

#include "gestures/long_press.hpp"

namespace zr {

LongPress::LongPress(Host& host) : host_(host) {
  expose("open", [this] { open(); });
}

void LongPress::pointer(PointerEvent event) {
  if (event == PointerEvent::Down) {
    isDown = true;
    // Events come between frames, and the host may have slept since the last one: the press
    // takes the clock's time, which no later frame's time is below.
    lastIsDownTime = host_.clock().now();
  } else {
    isDown = false;
  }
}

void LongPress::frame() {
  const double now = host_.frameTime();
  if (!isDown || now - lastIsDownTime <= delay) return;
  host_.log().write("长按");
  lastIsDownTime = now;
  open();
}

OnButtonPressed::OnButtonPressed(Host& host, control_v1_statics& statics)
    : LongPress(host), statics_(statics) {}

void OnButtonPressed::open() {
  statics_.min_bt = 1;
  statics_.min_bt1 = 1;
}

OnButtonPressed01::OnButtonPressed01(Host& host, control_v1_statics& statics, Panel& panel)
    : LongPress(host), 修改名稱(panel), statics_(statics) {}

void OnButtonPressed01::open() {
  修改名稱.setShown(true);
  statics_.mDirection_ms_ck = false;
  statics_.P_ck = true;
}

}  // namespace zr

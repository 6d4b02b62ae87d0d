/*
 * Two methods that each schedule the other after kHalfPeriod keep the object blinking once start
 * has hidden it and scheduled the first showing.
 */
#include "gestures/blink.hpp"

namespace zr {

閃爍圖標::閃爍圖標(Host& host, Panel& object) : 要閃爍的物件(object), host_(host) {
  expose("閃爍開啟", [this] { 閃爍開啟(); });
  expose("閃爍關閉", [this] { 閃爍關閉(); });
}

void 閃爍圖標::start() {
  要閃爍的物件.setShown(false);
  host_.after(kHalfPeriod, "閃爍開啟", [this] { 閃爍開啟(); });
}

void 閃爍圖標::閃爍開啟() {
  要閃爍的物件.setShown(true);
  host_.after(kHalfPeriod, "閃爍關閉", [this] { 閃爍關閉(); });
}

void 閃爍圖標::閃爍關閉() {
  要閃爍的物件.setShown(false);
  host_.after(kHalfPeriod, "閃爍開啟", [this] { 閃爍開啟(); });
}

}  // namespace zr

/*
 * Cycles the icons with a counter and a flag: the delayed call advances 計數時間 and raises 時間開關, and
 * the next frame shows the icon for that count, lowers the flag and schedules the following call.
 */
#include "gestures/icon_cycle.hpp"

namespace zr {

取筷動畫::取筷動畫(Host& host, Panel& icon1, Panel& icon2, Panel& icon3)
    : 取筷圖示1(icon1), 取筷圖示2(icon2), 取筷圖示3(icon3), host_(host) {
  expose("等待下一張圖示", [this] { 等待下一張圖示(); });
}

void 取筷動畫::showFor(Panel& icon) {
  icon.setShown(true);
  時間開關 = false;
  host_.after(圖片間隔秒數_可調, "等待下一張圖示", [this] { 等待下一張圖示(); });
}

void 取筷動畫::frame() {
  // Count 3 means icon 1 again; icon 2 was already hidden when icon 3 appeared.
  if (計數時間 == 3) {
    計數時間 = 0;
    時間開關 = false;
    host_.after(圖片間隔秒數_可調, "等待下一張圖示", [this] { 等待下一張圖示(); });
    取筷圖示1.setShown(true);
    取筷圖示3.setShown(false);
    return;
  }
  if (!時間開關) return;
  取筷圖示1.setShown(false);
  取筷圖示2.setShown(false);
  取筷圖示3.setShown(false);
  if (計數時間 == 0) showFor(取筷圖示1);
  if (計數時間 == 1) showFor(取筷圖示2);
  if (計數時間 == 2) showFor(取筷圖示3);
}

void 取筷動畫::等待下一張圖示() {
  時間開關 = true;
  計數時間 += 1;
}

}  // namespace zr

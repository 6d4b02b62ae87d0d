/*
 * Start, a resume and regained focus each schedule the return to the main scene through
 * returnLater, while a pause or lost focus is only logged.
 */
#include "gestures/page4.hpp"

#include "controller/scene_index.hpp"
#include "platform/debug_log.hpp"

namespace zr {

page4::page4(Host& host) : host_(host) {
  expose("回到主程序", [this] { 回到主程序(); });
}

void page4::returnLater() {
  host_.after(1.0, "回到主程序", [this] { 回到主程序(); });
}

void page4::start() { returnLater(); }

void page4::paused(bool pause) {
  host_.log().write(std::string("02 pause:") + logBool(pause));
  if (!pause) returnLater();
}

void page4::focused(bool hasFocus) {
  if (hasFocus) returnLater();
  host_.log().write(std::string("02 Focus:") + logBool(hasFocus));
}

void page4::回到主程序() { host_.loadScene(kMainSceneIndex); }

}  // namespace zr

#include "controller/control_v1.hpp"
#include "controller/scene_index.hpp"
#include "platform/debug_log.hpp"

namespace zr {

void control_v1::paused(bool pause) {
  if (pause) services_.host.loadScene(kPauseSceneIndex);
  log(std::string("01 pause:") + logBool(pause));
}

void control_v1::focused(bool hasFocus) { log(std::string("01 hasFocus:") + logBool(hasFocus)); }

void control_v1::quitting() { log("Close"); }

void control_v1::leave() {
  // The searches first, so that neither opens a link after this one is closed.
  endAlternativeSearch();
  search_.end();
  endReconnectAttempt();
  // Nothing else uses this controller's link once its screen is gone.
  link_.close();
}

}  // namespace zr

/*
 * Reconnects in two ways: after a three-second delay, by stopping the search before the automatic
 * connection starts again, or from the frame loop, by probing the stored address.
 */
#include "controller/control_v1.hpp"
#include "settings/keys.hpp"

namespace zr {

void control_v1::延遲重新連線開關() { 開啟延遲連線 = true; }

void control_v1::延遲重新連線() {
  after(3.0, "重新連線", &control_v1::重新連線);
  開啟延遲連線 = false;
}

void control_v1::重新連線() {
  log("開始關閉TSD3");
  search_.stop();
  log("重新連線");
  log("重新連線開始");
  自動連線();
}

void control_v1::frameLoopReconnect(bool& endFrame) {
  log("暫停後重新連線+++++++++++++++");
  IP_CK.set(services_.store.read(settings::kIP_CK, settings::kDefaultAddress));
  if (IsServerConnectable(IP_CK.get(), kDevicePort, 1.0)) {
    if (isConnect.get()) {
      // This way out leaves 確認是否要重新連線 unchanged; the others clear it.
      endFrame = true;
      return;
    }
    connectSequence();
  }
  確認是否要重新連線 = false;
}

}  // namespace zr

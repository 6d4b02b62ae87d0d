#include "controller/control_v1.hpp"
#include "settings/keys.hpp"

namespace zr {

// After a stop the app counts as unlinked, whatever was found: the user picks a slot.
void control_v1::searchStop() {
  IP變數.set(0);
  自動連線操作開關.set(false);
  自動連線顯示文字執行.set(false);
  進入自動連線.set(false);
  log("找不到");
  掃描開關.set(0);
  toggle_Auto_ip.set(0);
  Tcp_ck.set(false);
  link_.replace(nullptr);
  services_.host.wake();
  link_.finishProbe();
}

// Each slot is published in the frame after the search thread raised its flag.
void control_v1::publishSlots() {
  Store& store = services_.store;
  const auto publish = [&](int slot, Label& label) {
    const std::string address = toggle_button_IP_string_.get();
    label.setText(address);
    store.write(settings::slotKey(slot), address);
    store.save();
    return address;
  };
  if (toggle_button_IP1_bool.get()) {
    IP_000.setText(toggle_button_IP_string_.get());
    const std::string address = publish(1, toggle_button_IP1_Text);
    log("抓到第一組IP========" + address);
    toggle_button_IP1_bool.set(false);
  }
  if (toggle_button_IP2_bool.get()) {
    toggle_button_IP2_ck_Text.setText(publish(2, toggle_button_IP2_Text));
    toggle_button_IP2_bool.set(false);
  }
  if (toggle_button_IP3_bool.get()) {
    toggle_button_IP3_ck_Text.setText(publish(3, toggle_button_IP3_Text));
    toggle_button_IP3_bool.set(false);
    const auto held = search_.holdResults();
    searchStop();
  }
}

void control_v1::多IP連線初始() {
  toggle_button_IP1_bool.set(true);
  toggle_button_IP2_bool.set(true);
  toggle_button_IP3_bool.set(true);
}

void control_v1::齒輪轉動() {
  齒輪停止動畫.setShown(false);
  齒輪開始動畫.setShown(true);
  log(" AATCP= " + AATCP.get());
}

// A control of the screen may call it; it does nothing.
void control_v1::AutoIP() {}

}  // namespace zr

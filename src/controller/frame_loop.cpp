#include "controller/control_v1.hpp"
#include "controller/parse.hpp"
#include "controller/scene_index.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

// Two accesses: the read and the write of the number are not one step.
void decrement(Shared<std::string>& address) {
  const int number = parseDecimal(address.get());
  address.set(std::to_string(number - 1));
}

}  // namespace

// Requests recorded by handlers, delayed calls and the search thread are carried out here, in a
// fixed order. A failure ends this frame's work; the next frame starts again at the top.
void control_v1::frame() {
  Store& store = services_.store;

  watchLink();
  alternativeSearchStep();

  if (toggle_button_IP1_save01) {
    decrement(AATCP);
    log("toggle_button_IP1_save01=" + AATCP.get());
    store.write(settings::decrementKey(1), AATCP.get());
    store.save();
    toggle_button_IP1_save01 = false;
  }
  if (toggle_button_IP2_save02) {
    toggle_button_IP2_save02 = false;
    decrement(AATCP);
    store.write(settings::decrementKey(2), AATCP.get());
    store.save();
  }
  if (toggle_button_IP3_save03) {
    toggle_button_IP3_save03 = false;
    decrement(AATCP);
    store.write(settings::decrementKey(3), AATCP.get());
    store.save();
  }

  publishSlots();
  search_.reap();

  if (開啟延遲連線) 延遲重新連線();

  if (確認是否要重新連線) {
    bool endFrame = false;
    frameLoopReconnect(endFrame);
    if (endFrame) return;
  }

  if (時間到執行1S) {
    after(1.0, "兩秒後開啟", &control_v1::兩秒後開啟);
    時間到執行1S = false;
  }

  // The search display: input is taken only while no search runs.
  const bool searching = 進入自動連線.get();
  自動連線連線按鈕.setInteractable(!searching);
  手動連線輸入視窗.setInteractable(!searching);
  齒輪停止動畫.setShown(!searching);
  齒輪開始動畫.setShown(searching);
  if (自動連線顯示文字執行.get()) 載入中的IP顯示.setText("Loading IP: " + AATCP.get());

  if (自動尋找成功開啟) {
    自動尋找成功開啟 = false;
    store.write(settings::kIP_CK, IP_CK.get());
    store.save();
    log("準備關閉程式");
    services_.host.requestQuit();
  }

  if (Tcp_ck.get()) {
    if (P_ck) mDirection_ms_ck = false;
    if (Slider1.value() <= 4) Slider1.setValue(4);
    if (min_bt == 1) {
      if (min_bt1 == 1) {
        p3.setShown(true);
        // Open, the panel holds swipes off like the tone and source panels, until it is closed.
        mDirection_ms_ck = false;
        P_ck = true;
        min_bt1 = 0;
      }
      min_bt = 0;
      relabel();
    }
    zoneSelectionStep();
    zoneRequestSeen_ = Select_button;
    unitWideButtonStep();
    unitRequestSeen_ = Select_button1;
  }

  if (partymode_ckck) partyRestore();
}

// Handlers, delayed calls and threads that raise a flag get their next frame from the host; a
// request still set after a frame (waiting for the link, or left by a frame that failed) keeps
// frames running, and so does a running search, whose display follows the search thread. A zone
// request outside 1 to 6 (the header's 11, a swipe's 7, 10 or 12) and the unit-wide values other
// than 7 to 10 stay set and repeat the same pictures on every frame: they need the first frame
// after they were raised, a swipe's raised inside a frame included, and change nothing after it.
bool control_v1::needsFrames() const {
  const bool raised = Select_button != zoneRequestSeen_ || Select_button1 != unitRequestSeen_;
  const bool linkedRequest = min_bt == 1 || (Select_button >= 1 && Select_button <= 6) ||
                             (Select_button1 >= 7 && Select_button1 <= 10) || raised;
  return toggle_button_IP1_save01 || toggle_button_IP2_save02 || toggle_button_IP3_save03 ||
         開啟延遲連線 || 確認是否要重新連線 || 時間到執行1S || 進入自動連線.get() ||
         自動連線顯示文字執行.get() || 自動尋找成功開啟 || partymode_ckck ||
         (linkedRequest && Tcp_ck.get()) || search_.slotsPending() || search_.endedUnjoined() ||
         alternativeSearchRunning();
}

void control_v1::兩秒後開啟() {
  services_.host.loadScene(kOverviewSceneIndex);
  自動尋找成功開啟 = true;
}

}  // namespace zr

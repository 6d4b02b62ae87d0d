#include <chrono>
#include <exception>

#include "controller/control_v1.hpp"
#include "settings/keys.hpp"

namespace zr {

// The alternative search takes the first host that accepts a 1 s probe, links to it and ends the
// app, which connects there at its next start. Each unanswered host is one more nested call of
// the routine. A probe of a silent host takes over a second, so the probe runs on a worker and
// the routine goes on in the frame that sees its outcome: the screen keeps running.

namespace {

constexpr double kAutoIpProbeTimeout = 1.0;

}  // namespace

void control_v1::AutoIP1() {
  // One run at a time: a call while it probes has nothing to add.
  if (alternativeSearchRunning()) return;
  stopReconnecting();
  // Every search stop turns the switch off, which would leave this control doing nothing after
  // any search; with no search thread at work it is turned on again.
  search_.reap();
  if (!tSD3.joinable()) 自動連線操作開關.set(true);
  enterAutoIpLevel();
}

// One call of the routine, the first or a nested one.
void control_v1::enterAutoIpLevel() {
  ++autoIpLevels_;
  const auto remembered = [this] {
    return services_.store.read(settings::kATIP, settings::kDefaultAddress);
  };
  if (Tcp_ck.get()) {
    mobileIP1.setText(remembered());
    leaveAutoIpLevel();
    return;
  }
  if (isConnect.get()) {
    try {
      mobileIP1.setText(remembered());
    } catch (const std::exception&) {
      mobileIP1.setText("error,Please close the app and open it again!");
      Tcp_ck.set(false);
      log("失敗");
    }
    leaveAutoIpLevel();
    return;
  }
  autoIpLoopTest();
}

// A call returns early; its caller logs and tests the switch again.
void control_v1::leaveAutoIpLevel() {
  if (--autoIpLevels_ == 0) return;
  log(" AATCP= " + AATCP.get());
  autoIpLoopTest();
}

// The loop of the innermost running call: with the switch off every call returns in turn, each
// caller logging; otherwise the next probe begins.
void control_v1::autoIpLoopTest() {
  while (autoIpLevels_ > 0 && !自動連線操作開關.get())
    if (--autoIpLevels_ > 0) log(" AATCP= " + AATCP.get());
  if (autoIpLevels_ == 0) return;
  try {
    log("還在執行緒");
    const std::string address = AATCP.get();
    autoIpProbe_ = std::async(std::launch::async, [this, address] {
      AutoIpOutcome outcome;
      outcome.address = address;
      outcome.answered = probeAddress(address, kAutoIpProbeTimeout);
      if (outcome.answered) {
        try {
          outcome.link =
              Link::open(services_.network, address, kDevicePort, kConnectTimeout, reader());
        } catch (const std::exception&) {
          // The iteration fails; the routine tries the same host again.
        }
      }
      services_.host.wake();
      return outcome;
    });
  } catch (const std::exception&) {
    // A worker that cannot start fails this iteration; the next frame tries again.
  }
}

// A frame step: carries the routine on once its probe has an outcome.
void control_v1::alternativeSearchStep() {
  if (!alternativeSearchRunning()) return;
  if (!autoIpProbe_.valid()) {
    autoIpLoopTest();
    return;
  }
  if (autoIpProbe_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  handleAutoIpOutcome(autoIpProbe_.get());
}

void control_v1::handleAutoIpOutcome(AutoIpOutcome outcome) {
  if (outcome.answered) {
    Tcp_ck.set(false);
    IP_CK.set(outcome.address);
    // Without a link the iteration has failed: the next frame tests the switch again.
    if (!outcome.link) return;
    log(ipCK_2 + ipCK_3);
    link_.replace(std::move(outcome.link));
    IP變數.set(0);
    進入自動連線.set(false);
    自動尋找成功開啟 = true;
    自動連線操作開關.set(false);
    自動連線顯示文字執行.set(false);
    log("執行成功 關閉連線!");
    autoIpLoopTest();
    return;
  }
  log("連線失敗重新進入尋找IP IP變數 = " + AATCP.get());
  const int host = IP變數.get();
  if (host >= 255) {
    IP變數.set(0);
    自動連線操作開關.set(false);
    自動連線顯示文字執行.set(false);
    進入自動連線.set(false);
    log("找不到");
    Tcp_ck.set(false);
    autoIpLoopTest();
    return;
  }
  IP變數.set(host + 1);
  AATCP.set(ipCK_2 + std::to_string(host + 1));
  enterAutoIpLevel();
}

void control_v1::endAlternativeSearch() {
  autoIpLevels_ = 0;
  if (!autoIpProbe_.valid()) return;
  if (const AutoIpOutcome outcome = autoIpProbe_.get(); outcome.link) outcome.link->close();
}

}  // namespace zr

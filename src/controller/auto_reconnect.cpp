#include <chrono>
#include <cmath>
#include <exception>

#include "controller/control_v1.hpp"
#include "settings/keys.hpp"

namespace zr {

LinkState control_v1::currentLinkState() const {
  if (reconnect_.attempt.valid()) return LinkState::connecting;
  const double now = services_.host.clock().now();
  if (const auto part = linkWatch_.linkPart(now)) {
    if (*part == LinkState::lost && reconnect_.due) return LinkState::reconnecting;
    return *part;
  }
  if (reconnect_.due) return LinkState::reconnecting;
  // The search's probes and connects.
  if (進入自動連線.get()) return LinkState::connecting;
  return LinkState::none;
}

void control_v1::beginLinkWatch() {
  reconnect_.enabled =
      services_.store.read(settings::kAutoReconnect, settings::kAutoReconnectDefault) == "1";
  // A device switched on after the app started is found without a tap.
  const auto remembered = services_.store.find(settings::kIP_CK);
  if (reconnect_.enabled && !isConnect.get() && remembered && !remembered->empty()) {
    reconnect_.armed = true;
    reconnect_.address = *remembered;
    scheduleRetry();
  }
  showLinkState();
}

void control_v1::watchLink() {
  finishReconnectAttempt();
  const bool searching = 進入自動連線.get();
  if (searching) {
    reconnect_.searchSeen = true;
  } else if (reconnect_.searchSeen) {
    reconnect_.searchSeen = false;
    reconnect_.searchFinished = !isConnect.get();
  }
  if (isConnect.get()) {
    reconnect_.searchFinished = false;
    // The search's candidates are not the user's device until the user picks one.
    if (reconnect_.enabled && !searching) {
      reconnect_.armed = true;
      reconnect_.address = IP_CK.get();
    }
  } else if (reconnect_.armed && !reconnect_.due && !reconnect_.attempt.valid() &&
             linkWatch_.linkPart(services_.host.clock().now()) == LinkState::lost) {
    scheduleRetry();
  }
  showLinkState();
}

void control_v1::requireLink() const {
  if (reconnect_.enabled && !isConnect.get()) throw NetworkError("Not connected to the amplifier");
}

bool control_v1::needsDevice(std::string_view operation) {
  static constexpr std::string_view kActing[] = {
      "POWER_BUTTON", "Mute_control", "Treble_Bass_TRUE", "Treble1_Bass_TRUE", "source1_1_CK",
      "source2_1_CK", "source3_1_CK", "source4_1_CK",     "source5_1_CK",      "source6_1_CK",
      "b1_button",    "b2_button",    "b3_button",        "b4_button",         "b5_button",
      "b6_button",    "b7_button",    "b8_button",        "b9_button",         "b10_button",
      "b11_button"};
  for (const std::string_view acting : kActing)
    if (operation == acting) return true;
  return false;
}

void control_v1::scheduleRetry() {
  const double wait = static_cast<double>(reconnect_.backoff.next().count());
  reconnect_.due = services_.host.clock().now() + wait;
  retryCountdown(++reconnect_.wait);
}

// Once a second while a try waits, so the strip counts down; the last one starts the try.
void control_v1::retryCountdown(unsigned wait) {
  if (wait != reconnect_.wait || !reconnect_.due) return;
  const double left = *reconnect_.due - services_.host.clock().now();
  // Delayed calls run a frame late at most; a hair early is due as well.
  if (left <= 1e-6) {
    startReconnectAttempt();
    return;
  }
  showLinkState();
  const double step = left - std::floor(left - 1e-6);
  services_.host.after(step, "linkRetryCountdown", [this, wait] { retryCountdown(wait); });
}

void control_v1::linkTryNow() {
  if (!reconnect_.due) return;
  startReconnectAttempt();
}

void control_v1::startReconnectAttempt() {
  reconnect_.due.reset();
  ++reconnect_.wait;
  const std::string address = reconnect_.address;
  // Off the main thread: a device that takes its time never holds up the screen.
  reconnect_.attempt =
      std::async(std::launch::async, [this, address, body = reader()]() -> std::shared_ptr<Link> {
        std::shared_ptr<Link> opened;
        try {
          opened = Link::open(services_.network, address, kDevicePort, kConnectTimeout, body);
        } catch (const std::exception&) {
          // Not there yet; the next try comes after the next wait.
        }
        services_.host.wake();
        return opened;
      });
  showLinkState();
}

void control_v1::finishReconnectAttempt() {
  if (!reconnect_.attempt.valid()) return;
  if (reconnect_.attempt.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  std::shared_ptr<Link> opened = reconnect_.attempt.get();
  if (!reconnect_.armed) {
    if (opened) opened->close();
    return;
  }
  if (opened) {
    adoptLink(std::move(opened));
    return;
  }
  scheduleRetry();
}

void control_v1::adoptLink(std::shared_ptr<Link> opened) {
  reconnect_.backoff.reset();
  IP_CK.set(reconnect_.address);
  log("開始的IP_CK = " + IP_CK.get());
  Tcp_ck.set(true);
  link_.replace(std::move(opened));
  services_.store.write(settings::kMobilePhoneIP, ip4);
  services_.store.save();
  mobileIP1.setText(IP_CK.get());
  log("Connect !");
  // What a fresh link needs: the selected zone's state, applied as a zone selection applies it.
  // A zone request still waiting for the link (scene start's, when the device was not there)
  // asks for it on the next frame itself.
  if (Select_button >= 1 && Select_button <= 6) return;
  sendQuery(selectionQuery, selectedZoneQuery());
  P2_vo_ck = true;
  newLinkAskedAt_ = services_.host.clock().now();
  after(0.1, "analysis", &control_v1::newLinkAnalysis);
}

// The cache still holds what the last link said: only the new link's answer is shown, however
// long it takes the device, until the link counts as silent.
void control_v1::newLinkAnalysis() {
  if (selectionQuery.answered()) {
    analysis();
    return;
  }
  if (services_.host.clock().now() < newLinkAskedAt_ + LinkWatch::kAnswerWithin)
    after(0.05, "analysis", &control_v1::newLinkAnalysis);
}

void control_v1::stopReconnecting() {
  reconnect_.armed = false;
  reconnect_.due.reset();
  ++reconnect_.wait;
  reconnect_.searchFinished = false;
  showLinkState();
}

// The screen is being left, its widgets may be gone already.
void control_v1::endReconnectAttempt() {
  reconnect_.armed = false;
  reconnect_.due.reset();
  if (!reconnect_.attempt.valid()) return;
  // Bounded by the connect deadline.
  if (const std::shared_ptr<Link> opened = reconnect_.attempt.get()) opened->close();
}

void control_v1::frameAt(double at) {
  if (reconnect_.checkAt && *reconnect_.checkAt <= at) return;
  reconnect_.checkAt = at;
  services_.host.after(at - services_.host.clock().now(), "linkWatch",
                       [this] { reconnect_.checkAt.reset(); });
}

}  // namespace zr

#include "controller/live_refresh.hpp"

#include <algorithm>
#include <charconv>

#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

// Seconds as stored; anything that is no positive number is off.
double storedInterval(Store& store) {
  const std::string text = store.read(settings::kLiveRefresh, settings::kLiveRefreshDefault);
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || !(seconds > 0)) return 0;
  return std::min(seconds, 86400.0);
}

}  // namespace

LiveRefresh::LiveRefresh(Host& host, Store& store, control_v1& controller)
    : host_(host), store_(store), controller_(controller), query_(controller.queryOrder) {}

void LiveRefresh::start() {
  interval_ = storedInterval(store_);
  unitSeen_ = controller_.machine.get();
  if (!on()) return;
  next_ = host_.clock().now() + interval_;
  lookAt(next_);
}

void LiveRefresh::paused(bool) {
  if (on() && shown()) lookAt(host_.clock().now());
}

void LiveRefresh::focused(bool) {
  if (on() && shown()) lookAt(host_.clock().now());
}

void LiveRefresh::lookAt(double at) {
  const double now = host_.clock().now();
  // A wake due now is being used up by this frame.
  if (wakeAt_ && *wakeAt_ <= at && *wakeAt_ > now) return;
  wakeAt_ = at;
  // The frame that runs this call looks again; the call itself has nothing to do.
  host_.after(std::max(0.0, at - now), "liveRefresh", [this] { wakeAt_.reset(); });
}

LiveRefresh::Turn LiveRefresh::turn(bool selectedZone) const {
  const control_v1& c = controller_;
  if (!c.Tcp_ck.get() || !c.isConnect.get()) return Turn::Later;
  // Only a link that is read and answers, or has just missed one answer: asking a silent device
  // again is how its return is seen.
  const LinkState state = c.currentLinkState();
  if (state != LinkState::up && state != LinkState::silent) return Turn::Later;
  if (selectedZone && (c.Select_button_RX < 1 || c.Select_button_RX > 6)) return Turn::Later;
  if (c.進入自動連線.get() || c.alternativeSearchRunning()) return Turn::Later;
  if (c.Select_button >= 1 || c.Select_button1 >= 1 || c.min_bt == 1 || c.partymode_ckck)
    return Turn::Soon;
  // Another part's query waits for its answer.
  if (c.statusClaim.pending()) return Turn::Soon;
  const bool waiting = std::any_of(std::begin(kWaits), std::end(kWaits),
                                   [this](const char* call) { return host_.pending(call); });
  return waiting ? Turn::Soon : Turn::Ready;
}

void LiveRefresh::frame() {
  if (!on()) return;
  const double now = host_.clock().now();
  const std::string unit = controller_.machine.get();
  if (unit != unitSeen_) {
    unitSeen_ = unit;
    unitSwitched_ = true;
    switchAction_ = host_.lastUserAction();
    switchedAt_ = now;
  }
  // A switch whose refresh could not go out soon waits for the next turn like any other.
  if (unitSwitched_ && now > switchedAt_ + interval_) unitSwitched_ = false;
  if (asked_) {
    answer();
    return;
  }
  if (!shown() || host_.pointerHeld()) return;
  const auto action = host_.lastUserAction();
  // The press that switched the unit does not hold its refresh off; anything after it does.
  const bool switchOnly = unitSwitched_ && action == switchAction_;
  if (!switchOnly && now < next_) return;
  if (!switchOnly && action && now < *action + kQuietAfterAction) {
    lookAt(*action + kQuietAfterAction);
    return;
  }
  switch (turn()) {
    case Turn::Ready:
      ask();
      return;
    case Turn::Soon:
      // Waits end within half a second; a unit switch keeps frames coming meanwhile.
      if (!unitSwitched_) lookAt(now + 0.1);
      return;
    case Turn::Later:
      unitSwitched_ = false;
      next_ = now + interval_;
      lookAt(next_);
      return;
  }
}

void LiveRefresh::ask() {
  control_v1& c = controller_;
  const double now = host_.clock().now();
  unitSwitched_ = false;
  // On its turn (give or take a frame or two) the cadence keeps its beat; a refresh held off or
  // asked early starts a new one.
  next_ = now >= next_ && now < next_ + 0.25 ? next_ + interval_ : now + interval_;
  lookAt(next_);
  const std::string unit = c.machine.get();
  const int zone = c.Select_button_RX;
  const std::string text = protocol::zoneQuery(unit, std::to_string(zone));
  // Noted before the write: the answer may be cut before the write returns.
  query_.asking(text.substr(0, text.size() - protocol::kLineEnd.size()));
  c.send(text);
  asked_ = Asked{unit, zone, now};
}

void LiveRefresh::answer() {
  control_v1& c = controller_;
  const Asked asked = *asked_;
  const bool answered = query_.answered();
  if (!answered && host_.clock().now() < asked.at + kAnswerWait) return;
  asked_.reset();
  if (!answered) return;
  // Whatever the user or the described behaviour did meanwhile wins over this answer.
  const auto action = host_.lastUserAction();
  if (action && *action >= asked.at) return;
  if (host_.pointerHeld() || turn() != Turn::Ready) return;
  if (c.machine.get() != asked.unit || c.Select_button_RX != asked.zone) return;
  c.analysis();
  // The sliders moved under the lock, so nothing was echoed; the user's next move goes out.
  c.音量鎖 = true;
}

}  // namespace zr

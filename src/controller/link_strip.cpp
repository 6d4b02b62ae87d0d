#include <cmath>

#include "controller/control_v1.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

std::string seconds(double left) {
  return std::to_string(static_cast<long>(std::ceil(left - 1e-6))) + " s";
}

}  // namespace

std::string control_v1::deviceName(const std::string& address, int unit) const {
  return services_.store.read(settings::unitNameKey(address, unit),
                              settings::unitNameDefault(unit)) +
         " at " + address;
}

std::string control_v1::linkedAddress() const {
  // A saved connection chosen while linked names its address in IP_CK and keeps the link.
  const std::shared_ptr<Link> link = link_.current.get();
  return link ? link->host() : IP_CK.get();
}

// The strip at the top of the main screen says what the link is doing, in the names the user
// gave the amplifier.
void control_v1::showLinkState() {
  const double now = services_.host.clock().now();
  const LinkState state = currentLinkState();
  const std::string address = state == LinkState::connecting && reconnect_.attempt.valid()
                                  ? reconnect_.address
                                  : linkedAddress();
  const auto device = [&](int unit = 1) { return deviceName(address, unit); };
  std::string text;
  switch (state) {
    case LinkState::none:
      text =
          reconnect_.searchFinished ? "Search finished — tap a result to connect" : "Not connected";
      break;
    case LinkState::connecting:
      text = 進入自動連線.get() && !reconnect_.attempt.valid() ? "Searching for amplifiers"
                                                               : "Connecting to " + device();
      break;
    case LinkState::up:
      text = "Connected to " + device();
      break;
    case LinkState::silent:
      // The master may answer while a slave that is not there does not.
      text = "No answer from " + device(linkWatch_.waitingUnit().value_or(1));
      break;
    case LinkState::lost:
      text = "Connection lost";
      break;
    case LinkState::reconnecting:
      text = "Connection lost — trying again in " + seconds(*reconnect_.due - now);
      break;
  }
  linkState.setText(std::string(linkStateName(state)));
  linkStrip.setText(text);
  // Both stay through a try and the wait after it, so the strip does not flicker at every try.
  const bool linked = isConnect.get();
  linkTryNowButton.setInteractable(reconnect_.armed && !linked);
  linkUp.setShown(linked);
  linkChoices.setShown(!linked && !進入自動連線.get());
  // A query still waiting turns the link silent on its own.
  if (const auto silentAt = linkWatch_.silentAt();
      silentAt && *silentAt > now && (state == LinkState::up || state == LinkState::connecting))
    frameAt(*silentAt);
}

}  // namespace zr

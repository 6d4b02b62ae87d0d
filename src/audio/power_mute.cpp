#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"

namespace zr {

std::string control_v1::selectedZoneQuery() const {
  return protocol::zoneQuery(machine.get(), std::to_string(Select_button_RX));
}

// A press asks the zone for its state; the check sends the opposite of what the device reports.
void control_v1::POWER_BUTTON() {
  mDirection_ms_ck = false;
  after(2.0, "touch_STAR", &control_v1::touch_STAR);
  sendQuery(powerQuery, selectedZoneQuery());
  after(0.2, "POWER_BUTTON_CK", &control_v1::POWER_BUTTON_CK);
}

void control_v1::POWER_BUTTON_CK() {
  if (!answered(powerQuery, "POWER_BUTTON_CK", "Power not switched") ||
      !stillSelected(powerQuery, "POWER_BUTTON_CK", "Power not switched"))
    return;
  const bool on = answeredField(powerQuery, protocol::StatusField::Power, read_power) == "1";
  const std::string text =
      protocol::powerLine(machine.get(), std::to_string(Select_button_RX), !on);
  send(text);
  log(text);
  // The picture follows the command; the next status application corrects it if need be.
  POWER_BUTTON_Image.setPicture(on ? POWER_OFF_1 : POWER_ON_1);
  setPowerDependentControls(!on);
}

void control_v1::Mute_control() {
  mDirection_ms_ck = false;
  after(2.0, "touch_STAR", &control_v1::touch_STAR);
  const std::string text = selectedZoneQuery();
  sendQuery(muteQuery, text);
  log(text);
  after(0.3, "Mute_control_CK", &control_v1::Mute_control_CK);
}

void control_v1::Mute_control_CK() {
  if (!answered(muteQuery, "Mute_control_CK", "Mute not switched") ||
      !stillSelected(muteQuery, "Mute_control_CK", "Mute not switched"))
    return;
  const bool muted = answeredField(muteQuery, protocol::StatusField::Mute, read_Mute) == "1";
  const std::string text =
      protocol::muteLine(machine.get(), std::to_string(Select_button_RX), !muted);
  send(text);
  log(text);
  Mute_BUTTON_Image.setPicture(muted ? Mute_ON_1 : Mute_OFF_1);
}

// After a unit switch: shows whether the selected zone of the new unit is on.
void control_v1::POWER_BUTTON_1() {
  try {
    const std::string text = selectedZoneQuery();
    sendQuery(unitRefreshQuery, text);
    log(text);
    send(text);
    log(text);
    after(0.3, "POWER_BUTTON_CK_1", &control_v1::POWER_BUTTON_CK_1);
  } catch (const std::exception&) {
    // A unit switch goes on without a link; the indicator then keeps what it shows.
  }
}

void control_v1::POWER_BUTTON_CK_1() {
  if (!answered(unitRefreshQuery, "POWER_BUTTON_CK_1") ||
      !stillSelected(unitRefreshQuery, "POWER_BUTTON_CK_1"))
    return;
  const bool on = answeredField(unitRefreshQuery, protocol::StatusField::Power, read_power) == "1";
  log(on ? "TT_TEST_ON" : "TT_TEST_OFF");
  setPowerDependentControls(on);
  POWER_BUTTON_Image.setPicture(on ? POWER_ON_1 : POWER_OFF_1);
}

}  // namespace zr

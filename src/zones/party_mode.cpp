#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {
int unitNumber(const std::string& unit) { return unit.empty() ? 0 : unit[0] - '0'; }
}  // namespace

bool control_v1::storedPartyMode(int unit) {
  return services_.store.read(settings::partyModeKey(unit), settings::kPartyModeDefault) == "1";
}

void control_v1::showPartyMode(bool on) {
  parymode = on;
  parymode_CK = !on;
  image_b10.setPicture(on ? image_b10_on : image_b10_off);
}

void control_v1::partySwitch() {
  Store& store = services_.store;
  const std::string unit = machine.get();
  // The switch decides now; lines a restore still holds would undo it.
  partyLinesPending_ = false;
  if (parymode_CK) {
    image_b10.setPicture(image_b10_on);
    Select_button1 = 0;
    parymode_CK = false;
    parymode = true;
    store.write(settings::partyModeKey(unitNumber(unit)), "1");
    store.save();
    log("read_power.ToString() 數值=" + read_power.get());
    const std::string text = protocol::zoneQuery(unit, BT01_Data);
    sendQuery(partyQuery, text);
    log(text);
    after(0.2, "analysis1", &control_v1::analysis1);
  } else {
    Text_b10.setColour(colours::kWhite);
    image_b10.setPicture(image_b10_off);
    Select_button1 = 0;
    parymode_CK = true;
    parymode = false;
    log("partymode關閉");
    store.write(settings::partyModeKey(unitNumber(unit)), "0");
    store.save();
  }
}

// Brings party mode in line with what is stored for the selected unit. A unit switch and the
// restore after scene start each ask the unit for its state first: the lines wait for that
// answer, so one unit's zones never get another unit's source and volume.
void control_v1::partyRestore() {
  log("partymode_ck=" +
      services_.store.read(settings::partyModeKey(1), settings::kPartyModeDefault));
  partymode_ckck = false;
  const bool on = storedPartyMode(unitNumber(machine.get()));
  showPartyMode(on);
  partyLinesPending_ = on;
  if (on) after(0.3, "partyRestoreLines", &control_v1::partyRestoreLines);
}

void control_v1::partyRestoreLines() {
  if (!partyLinesPending_) return;
  partyLinesPending_ = false;
  if (!answered(unitRefreshQuery, "partyRestoreLines")) return;
  sendUnitSourceAndVolume(machine.get());
}

}  // namespace zr

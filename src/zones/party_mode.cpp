#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {
int unitNumber(const std::string& unit) { return unit.empty() ? 0 : unit[0] - '0'; }
}  // namespace

void control_v1::partySwitch() {
  Store& store = services_.store;
  const std::string unit = machine.get();
  if (parymode_CK) {
    image_b10.setPicture(image_b10_on);
    Select_button1 = 0;
    parymode_CK = false;
    parymode = true;
    store.write(settings::partyModeKey(unitNumber(unit)), "1");
    store.save();
    log("read_power.ToString() 數值=" + read_power.get());
    const std::string text = protocol::zoneQuery(unit, BT01_Data);
    send(text);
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

// Brings party mode in line with what is stored for the selected unit.
void control_v1::partyRestore() {
  Store& store = services_.store;
  log("partymode_ck=" + store.read(settings::partyModeKey(1), settings::kPartyModeDefault));
  partymode_ckck = false;
  const std::string unit = machine.get();
  if (store.read(settings::partyModeKey(unitNumber(unit)), settings::kPartyModeDefault) != "1") {
    image_b10.setPicture(image_b10_off);
    return;
  }
  parymode_CK = false;
  parymode = true;
  image_b10.setPicture(image_b10_on);
  sendUnitSourceAndVolume(unit);
}

}  // namespace zr

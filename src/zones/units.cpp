#include "controller/control_v1.hpp"
#include "controller/parse.hpp"
#include "settings/keys.hpp"

namespace zr {

void control_v1::MASTER_machine() { switchUnit(1); }
void control_v1::SLAVE1_machine() { switchUnit(2); }
void control_v1::SLAVE2_machine() { switchUnit(3); }

// The zone index stays: the same zone is now addressed on the new unit.
void control_v1::switchUnit(int unit) {
  const std::string text = std::to_string(unit);
  machine.set(text);
  // At once, so the party button never shows the previous unit's party mode; the restore in
  // the next frame then sends the lines.
  showPartyMode(storedPartyMode(unit));
  min_bt = 1;
  Button* buttons[] = {&masterbutton01, &masterbutton02, &masterbutton03};
  for (int n = 1; n <= 3; ++n) buttons[n - 1]->setPicture(n == unit ? MASTER_ON : MASTER_OFF);
  log("machine =" + text);
  partymode_ckck = true;
  POWER_BUTTON_1();
}

void control_v1::partymode_ckck3f_play() {
  partymode_ckck = true;
  POWER_BUTTON_1();
}

void control_v1::切換1() { storeZoneCount(1, zonepickS1, "切換1變數"); }
void control_v1::切換2() { storeZoneCount(2, zonepickS2, nullptr); }
void control_v1::切換3() { storeZoneCount(3, zonepickS3, "切換3變數"); }

// The zone buttons follow at the next relabel, not at once.
void control_v1::storeZoneCount(int unit, const Dropdown& picker, const char* logPrefix) {
  const std::string item = std::to_string(picker.item());
  if (logPrefix) log(logPrefix + item);
  services_.store.write(settings::zoneCountKey(unit), item);
  services_.store.save();
}

// A number is kept as the drop-down's item, whatever it is: the relabel step says what one other
// than 0 or 1 means. Anything else reads as six zones.
int control_v1::storedZoneCount(int unit) {
  const std::string stored =
      services_.store.read(settings::zoneCountKey(unit), settings::kZoneCountDefault);
  return decimalValue(stored).value_or(0);
}

}  // namespace zr

#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

// Zone, header and unit-wide buttons only record a request; the frame loop carries it out once
// a link is up.
void control_v1::selectZone(int zone) {
  mDirection_ms_ck = false;
  Select_button = zone;
  Select_button_RX = zone;
  mDirection_ms = zone;
  after(0.8, "touch_STAR", &control_v1::touch_STAR);
}

void control_v1::b1_button() { selectZone(1); }
void control_v1::b2_button() { selectZone(2); }
void control_v1::b3_button() { selectZone(3); }
void control_v1::b4_button() { selectZone(4); }
void control_v1::b5_button() { selectZone(5); }
void control_v1::b6_button() { selectZone(6); }

void control_v1::b11_button() {
  Select_button = 11;
  Select_button_RX = 11;
  mDirection_ms_ck = false;
  after(0.8, "touch_STAR", &control_v1::touch_STAR);
}

void control_v1::requestUnitWide(int request) {
  Select_button1 = request;
  mDirection_ms_ck = false;
  after(0.8, "touch_STAR", &control_v1::touch_STAR);
}

void control_v1::b7_button() { requestUnitWide(7); }

// All zones on or off only once the device has answered at least once.
void control_v1::b8_button() {
  if (read_Connection.get() == "#") requestUnitWide(8);
}

void control_v1::b9_button() {
  if (read_Connection.get() == "#") requestUnitWide(9);
}

void control_v1::b10_button() { requestUnitWide(10); }

void control_v1::zoneSelectionStep() {
  if (Select_button < 1) return;
  for (int zone = 1; zone <= 6; ++zone) zoneImage(zone).setPicture(Sprite_false);
  image_b11.setPicture(Sprite_false);
  for (int zone = 1; zone <= 6; ++zone) zoneLabel(zone).setColour(colours::kBlack);
  Text_b11.setColour(colours::kBlack);

  // Anything but a zone (the header's 11) only clears the highlights, on every frame it stays.
  for (int zone = 1; zone <= 6; ++zone) {
    if (Select_button != zone) continue;
    Select_button_RX = zone;
    mDirection_ms = zone;
    zoneImage(zone).setPicture(Sprite_true);
    zoneLabel(zone).setColour(colours::kWhite);
    image_b11.setPicture(Sprite_true);
    Text_b11.setColour(colours::kHighlight);
    showSelectedZoneName();
    Select_button = 0;
    const std::string text = selectedZoneQuery();
    sendQuery(selectionQuery, text);
    if (zone <= 2) log(text);
    after(0.1, "analysis", &control_v1::analysis);
    P2_vo_ck = true;
    BT01_Data = std::to_string(zone);
  }
}

void control_v1::showSelectedZoneName() {
  if (image_b11.picture() != Sprite_true) return;
  if (Select_button_RX < 1 || Select_button_RX > 6) return;
  Text_b11.setText(zoneLabel(Select_button_RX).text());
}

void control_v1::unitWideButtonStep() {
  const int request = Select_button1;
  if (request < 1) return;
  if (request != 10) {
    image_b7.setPicture(image_b7_off);
    image_b8.setPicture(image_b8_off);
    image_b9.setPicture(image_b9_off);
    Text_b7.setColour(colours::kWhite);
  }
  if (request == 7) {
    image_b7.setPicture(image_b7_on);
    Text_b7.setColour(colours::kHighlight);
    Select_button1 = 0;
  } else if (request == 8 || request == 9) {
    const bool on = request == 8;
    Select_button1 = 0;
    const std::string text = protocol::powerLine(machine.get(), protocol::kAllZones, on);
    send(text);
    // Only a line that left changes what the power button shows.
    POWER_BUTTON_Image.setPicture(on ? POWER_ON_1 : POWER_OFF_1);
    log(text);
    setPowerDependentControls(on);
  } else if (request == 10) {
    partySwitch();
  }
}

// Rename rows use fixed zone numbers: six per unit, whatever the zone counts. Only a name the
// user typed is kept: a row left untouched keeps the zone's name.
void control_v1::renameRow(int row) {
  const std::string unit = machine.get();
  if (unit != "1" && unit != "2" && unit != "3") return;
  const auto typed = widgets_.get<Label>("Text_b" + std::to_string(row) + "_2").takeTyped();
  if (!typed) return;
  const int zone = row + 6 * (unit[0] - '1');
  const std::string key = settings::zoneNameKey(unit, zone);
  Store& store = services_.store;
  store.write(key, *typed);
  store.save();
  zoneLabel(row).setText(store.read(key, settings::zoneRenameDefault(zone)));
  showSelectedZoneName();
}

void control_v1::min_bt_1() { renameRow(1); }
void control_v1::min_bt_2() { renameRow(2); }
void control_v1::min_bt_3() { renameRow(3); }
void control_v1::min_bt_4() { renameRow(4); }
void control_v1::min_bt_5() { renameRow(5); }
void control_v1::min_bt_6() { renameRow(6); }

}  // namespace zr

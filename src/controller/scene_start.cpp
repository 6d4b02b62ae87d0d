/*
 * Brings the main screen to its starting state and connects if the stored address answers. Unit 1
 * is selected first, because the zone names are read for the selected unit. Stored zone counts,
 * names and party mode are shown before the probe, the selection and highlights are reset after
 * it, and the link watch begins last.
 */
#include "controller/control_v1.hpp"
#include "settings/keys.hpp"

namespace zr {

void control_v1::start() {
  Store& store = services_.store;

  machine.set("1");
  log("machine==" + machine.get());
  after(0.5, "partymode_ckck3f_play", &control_v1::partymode_ckck3f_play);

  masterbutton01.setPicture(MASTER_ON);
  masterbutton02.setPicture(MASTER_OFF);
  masterbutton03.setPicture(MASTER_OFF);
  IOS退出畫面.setShown(false);
  services_.host.setRunInBackground(true);

  // The last IPv4 address in the system's list wins, as the phone lists its LAN address last.
  for (const HostAddress& address : services_.network.ownAddresses())
    if (address.ipv4) ip4 = address.text;

  齒輪停止動畫.setShown(true);
  齒輪開始動畫.setShown(false);
  // With no IPv4 address in the list, ip4 is stored with the value it already had.
  store.write(settings::kMobilePhoneIP, ip4);
  store.save();

  zonepickS1.setItem(storedZoneCount(1));
  zonepickS2.setItem(storedZoneCount(2));
  zonepickS3.setItem(storedZoneCount(3));
  // Item 0 stands for six zones, any other for four; unit 1's count decides, as it is the unit
  // selected above.
  const bool sixZones = zonepickS1.item() == 0;
  切換機器要關閉選項1.setShown(sixZones);
  切換機器要關閉選項2.setShown(sixZones);
  顯示6或4text.setText(sixZones ? "6 ZONES" : "4 ZONES");
  判斷6或4開關 = sixZones ? 6 : 4;

  for (int zone = 1; zone <= 6; ++zone)
    zoneLabel(zone).setText(
        store.read(settings::zoneNameKey(machine.get(), zone), settings::zoneNameDefault(zone)));

  // Party mode follows unit 1 from the start, whatever the last visit left on: the restore
  // 0.5 s later only sends its lines.
  showPartyMode(storedPartyMode(1));
  Text_b10.setColour(colours::kWhite);

  IP_CK.set(store.read(settings::kIP_CK, settings::kDefaultAddress));
  // A device that does not answer only skips the connection; the set-up below runs either way.
  if (IsServerConnectable(IP_CK.get(), kDevicePort, 1.0)) connectSequence();

  // Select_button_RX is the zone index addressedVolumeLimit looks up, so the unit's first zone
  // sets the limit until this changes.
  Select_button = 1;
  Select_button_RX = 1;
  Select_button1 = 0;

  for (int zone = 1; zone <= 6; ++zone) {
    zoneImage(zone).setPicture(Sprite_false);
    zoneLabel(zone).setColour(colours::kBlack);
  }
  image_b11.setPicture(Sprite_false);
  Text_b11.setColour(colours::kBlack);

  image_b8.setPicture(image_b8_off);
  image_b9.setPicture(image_b9_off);
  Text_b8.setColour(colours::kWhite);
  Text_b9.setColour(colours::kWhite);
  Text_b10.setColour(colours::kWhite);

  確認是否要重新連線 = false;

  Label* slots[3][2] = {{&toggle_button_IP1_Text, &toggle_button_IP1_ck_Text},
                        {&toggle_button_IP2_Text, &toggle_button_IP2_ck_Text},
                        {&toggle_button_IP3_Text, &toggle_button_IP3_ck_Text}};
  // Both labels of a slot show the same stored address, or the default when none is stored.
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string address = store.read(settings::slotKey(slot), settings::kDefaultAddress);
    for (Label* label : slots[slot - 1]) label->setText(address);
  }
  log("ATIP001  " + store.read(settings::slotKey(1), settings::kDefaultAddress));
  beginLinkWatch();
}

}  // namespace zr

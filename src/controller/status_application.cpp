#include "controller/control_v1.hpp"
#include "controller/parse.hpp"
#include "controller/volume_limits.hpp"
#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

void control_v1::setPowerDependentControls(bool on) {
  TT_MUTE_button.setInteractable(on);
  TT_Balance.setInteractable(on);
  TT_Slider.setEnabled(on);
  TT_Source.setInteractable(on);
}

// Shows the status that the reader cut from the last status line, without sending anything back.
//
// How the slider lock keeps a status from being echoed: a slider's change event fires whenever
// its value changes, also when code sets it, and the handlers behind the four sliders
// (Write_V0_CK and sendTone) send a line only while 音量鎖 is true. This function closes the
// lock before it moves the sliders to the reported levels, so the change events it causes find
// the lock closed and send nothing; Write_V0_CK01 then shows the volume's number and meter
// without a line. The lock stays closed for 0.5 s: 恢復開鎖狀態 is scheduled first thing, so it
// reopens whatever step this ends at (a malformed level throws part-way). A user's move inside
// that window is not sent either; the next one after it is. Without the lock every status
// would go back to the device as four volume and tone lines.
void control_v1::analysis() {
  after(0.5, "恢復開鎖狀態", &control_v1::恢復開鎖狀態);

  const bool on = read_power.get() == "1";
  POWER_BUTTON_Image.setPicture(on ? POWER_ON_1 : POWER_OFF_1);
  setPowerDependentControls(on);
  Mute_BUTTON_Image.setPicture(read_Mute.get() == "1" ? Mute_OFF_1 : Mute_ON_1);

  const int volume = parseDecimal(read_V0.get());
  音量鎖 = false;
  Slider1.setValue(volume <= 4 ? 0 : volume);
  Write_V0_CK01();

  const int balance = parseDecimal(read_BL.get());
  const int treble = parseDecimal(read_TR.get());
  const int bass = parseDecimal(read_BS.get());
  Slider_BALANCE.setValue(balance);
  Slider_TREBLE.setValue(treble);
  Slider_BASS.setValue(bass);
  if (selectionQuery.answered()) ++freshStatusShown_;

  mDirection_ms_ck = true;
  if (!P2_vo_ck) return;

  const int source = parseDecimal(read_CH.get());
  if (source >= 1 && source <= 6) {
    highlightSource(source);
    showSourceNames(settings::sourceNameDefaultOnStatus);
    CH_text.setText(std::to_string(source));
    CH_text1.setText(widgets_.get<Label>("source" + std::to_string(source)).text());
  }
  log("read_CH:" + read_CH.get());
}

// Party mode was just switched on: the zone asked last gives its state to the whole unit.
void control_v1::analysis1() {
  if (!answered(partyQuery, "analysis1", "Party mode not sent to the zones")) return;
  const std::string unit = machine.get();
  const bool on = read_power.get() == "1";
  const std::string powerText = protocol::powerLine(unit, protocol::kAllZones, on);
  send(powerText);
  log(powerText);
  setPowerDependentControls(on);

  sendUnitSourceAndVolume(unit);
}

// The cached source and volume go to every zone of the unit; the volume as the two characters
// the cache holds.
void control_v1::sendUnitSourceAndVolume(const std::string& unit) {
  const std::string source = read_CH.get();
  if (source.size() < 2) throw std::out_of_range("no source in the status yet: \"" + source + "\"");
  const std::string sourceText =
      protocol::sourceLine(unit, protocol::kAllZones, std::string("0") + source[1]);
  send(sourceText);
  log(sourceText);
  // Every zone of the unit gets this level, so it is held to the lowest of their limits.
  const std::string level = heldToLimit(read_V0.get(), addressedVolumeLimit(true));
  const std::string volumeText = protocol::volumeLine(unit, protocol::kAllZones, level);
  send(volumeText);
  log(volumeText);
}

void control_v1::恢復開鎖狀態() { 音量鎖 = true; }

void control_v1::touch_STAR() { mDirection_ms_ck = true; }

void control_v1::power() {}

}  // namespace zr

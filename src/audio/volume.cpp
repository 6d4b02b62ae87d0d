#include <algorithm>
#include <stdexcept>

#include "controller/control_v1.hpp"
#include "controller/parse.hpp"
#include "protocol/commands.hpp"

namespace zr {

namespace {

// The LED bar saturates at 38; there is no picture 19.
std::string ledPicture(int v) {
  if (v <= 4) return "img/bg_led_off";
  if (v <= 21) return "img/bg_led_on_" + std::to_string(v - 3);
  if (v >= 38) return "img/bg_led_on_27";
  static constexpr int kFrom22[] = {20, 20, 20, 21, 21, 21, 22, 22, 23, 23, 24, 24, 25, 25, 26, 26};
  return "img/bg_led_on_" + std::to_string(kFrom22[v - 22]);
}

}  // namespace

// Number, cached level and LED bar for the slider's value; at 4 or less the slider rests at 4.
void control_v1::showVolume(int v) {
  read_V0.set(protocol::volumeLevel(v));
  if (v <= 4) Slider1.setValue(4);
  VO_CK_TEXT.setText(v <= 4 ? "0" : std::to_string(v));
  if (v > 4 && !parymode) {
    // Before the first line from the device there is nothing to show.
    if (auto line = readData_rx.get()) {
      log(std::string(v <= 9 ? "readData_rx:" : "read_V0:") + std::to_string(line->size()));
      log("readData_rx:" + *line);
    }
  }
  VO_CK_image_ALL.setPicture(ledPicture(v));
}

std::string control_v1::volumeAndSourceZone() const {
  return parymode ? std::string(protocol::kAllZones) : std::to_string(Select_button_RX);
}

void control_v1::Write_V0_CK() {
  if (!音量鎖) return;
  if (!dragOnItsZone(Slider1, machine.get() + volumeAndSourceZone(), read_V0.get(), 4)) return;
  int v = static_cast<int>(Slider1.value());
  // A move past the addressed zone's maximum stops there. A limit at or below the floor stops
  // at the floor, so the slider never goes back and forth between the two.
  if (const auto limit = addressedVolumeLimit(parymode); limit && v > std::max(*limit, 4)) {
    v = std::max(*limit, 4);
    音量鎖 = false;
    Slider1.setValue(v);
    音量鎖 = true;
    // A level already at the limit is not sent again while a drag goes on past it.
    if (read_V0.get() == protocol::volumeLevel(v)) {
      showVolume(v);
      return;
    }
  }
  const std::string text =
      protocol::volumeLine(machine.get(), volumeAndSourceZone(), protocol::volumeLevel(v));
  try {
    send(text);
  } catch (const std::exception&) {
    // At or below the floor the slider rests at 4, as shown.
    restoreSlider(Slider1, read_V0.get(), 4);
    throw;
  }
  log(text);
  showVolume(v);
}

void control_v1::restoreSlider(Slider& slider, const std::string& level, int floor) {
  const std::optional<int> value = decimalValue(level);
  if (!value) return;
  const bool lock = 音量鎖;
  音量鎖 = false;
  slider.setValue(std::max(*value, floor));
  音量鎖 = lock;
}

bool control_v1::dragOnItsZone(Slider& slider, const std::string& zone, const std::string& level,
                               int floor) {
  const DragZone::Verdict verdict = drag_.level(&slider, services_.host.pointerHold(), zone);
  if (verdict == DragZone::Verdict::Sends) return true;
  // The slider shows the level of the zone it now addresses, as far as the app knows it.
  restoreSlider(slider, level, floor);
  if (verdict == DragZone::Verdict::Stopped)
    throw std::runtime_error("Not sent: the zone changed during the drag");
  return false;
}

void control_v1::Write_V0_CK01() { showVolume(static_cast<int>(Slider1.value())); }

}  // namespace zr

/*
 * Sends balance, treble and bass changes for the selected zone, and opens and closes the panels.
 * The three slider handlers share sendTone(), which differs only in slider, line builder and
 * cached field.
 */
#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"

namespace zr {

void control_v1::sendTone(Slider& slider, ToneLine line, Shared<std::string>& field) {
  // restoreSlider() clears this flag while it moves a slider, so a change raised by that move
  // sends nothing.
  if (!音量鎖) return;
  // Tone lines always address the selected zone, party mode or not.
  const std::string zone = std::to_string(Select_button_RX);
  if (!dragOnItsZone(slider, machine.get() + zone, field.get(), 0)) return;
  const std::string level = protocol::toneLevel(static_cast<int>(slider.value()));
  const std::string text = line(machine.get(), zone, level);
  try {
    send(text);
  } catch (const std::exception&) {
    // The field is set only after a successful send, so it still holds the old level: with "07"
    // cached, a failed move to 9 returns to 7.
    restoreSlider(slider, field.get(), 0);
    throw;
  }
  log(text);
  field.set(level);
}

void control_v1::Write_BALANCE_CK() { sendTone(Slider_BALANCE, protocol::balanceLine, read_BL); }
void control_v1::Write_TREBLE_CK() { sendTone(Slider_TREBLE, protocol::trebleLine, read_TR); }
void control_v1::Write_BASS_CK() { sendTone(Slider_BASS, protocol::bassLine, read_BS); }

void control_v1::Treble_Bass_TRUE() {
  p1.setShown(true);
  mDirection_ms_ck = false;
  P_ck = true;
}

void control_v1::Treble_Bass_FALSE() {
  p1.setShown(false);
  p2.setShown(false);
  p3.setShown(false);
  P3mobileIP.setShown(false);
  after(0.8, "touch_STAR", &control_v1::touch_STAR);
  P_ck = false;
  P2_vo_ck = false;
}

}  // namespace zr

#include <array>

#include "controller/control_v1.hpp"
#include "controller/parse.hpp"
#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {
std::string n(int source) { return std::to_string(source); }
}  // namespace

void control_v1::highlightSource(int source) {
  for (int other = 1; other <= 6; ++other)
    widgets_.get<Image>("image_CH" + n(other)).setPicture(other == source ? CH_true : CH_false);
}

void control_v1::showSourceNames(std::string (*fallback)(int source)) {
  for (int source = 1; source <= 6; ++source) {
    const std::string name =
        services_.store.read(settings::sourceNameKey(source), fallback(source));
    widgets_.get<Label>("source" + n(source)).setText(name);
    widgets_.get<InputField>("mainInputField_" + n(source)).setText(name);
  }
}

// The highlight and the texts follow the press at once; the device's own report comes with
// the next status application.
void control_v1::selectSource(int source) {
  std::array<std::string, 6> shown;
  for (int other = 1; other <= 6; ++other)
    shown[other - 1] = widgets_.get<Image>("image_CH" + n(other)).picture();
  const std::string before = read_CH.get();
  highlightSource(source);
  const std::string level = "0" + n(source);
  read_CH.set(level);
  const std::string text = protocol::sourceLine(machine.get(), volumeAndSourceZone(), level);
  try {
    send(text);
  } catch (const std::exception&) {
    // The device never heard of this source: the panel shows what it showed before.
    read_CH.set(before);
    for (int other = 1; other <= 6; ++other)
      widgets_.get<Image>("image_CH" + n(other)).setPicture(shown[other - 1]);
    throw;
  }
  log(text);
  CH_text.setText(level);
  CH_text1.setText(widgets_.get<Label>("source" + n(source) + "_1").text());
}

// A name is the user's text: kept exactly as typed, empty or not, and only when typed, so a
// field left untouched never blanks the name. The source's labels show it at once.
void control_v1::storeSourceName(int source) {
  if (!widgets_.get<InputField>("mainInputField_" + n(source)).takeTyped()) return;
  const std::string name = widgets_.get<Label>("source" + n(source) + "_1").text();
  Store& store = services_.store;
  store.write(settings::sourceNameKey(source), name);
  store.save();
  widgets_.get<Label>("source" + n(source)).setText(name);
  if (widgets_.get<Image>("image_CH" + n(source)).picture() == CH_true) CH_text1.setText(name);
}

void control_v1::Treble1_Bass_TRUE() {
  p2.setShown(true);
  P2_vo_ck = true;
  showSourceNames(settings::sourceNameDefaultOnPanel);
  mDirection_ms_ck = false;
  P_ck = true;
  for (int source = 1; source <= 6; ++source) {
    const std::string current = read_CH.get();
    if (parseDecimal(current) != source) continue;
    highlightSource(source);
    CH_text.setText(current);
    CH_text1.setText(widgets_.get<Label>("source" + n(source)).text());
  }
}

void control_v1::source1_1_CK() { selectSource(1); }
void control_v1::source2_1_CK() { selectSource(2); }
void control_v1::source3_1_CK() { selectSource(3); }
void control_v1::source4_1_CK() { selectSource(4); }
void control_v1::source5_1_CK() { selectSource(5); }
void control_v1::source6_1_CK() { selectSource(6); }

void control_v1::source1_CK() { storeSourceName(1); }
void control_v1::source2_CK() { storeSourceName(2); }
void control_v1::source3_CK() { storeSourceName(3); }
void control_v1::source4_CK() { storeSourceName(4); }
void control_v1::source5_CK() { storeSourceName(5); }
void control_v1::source6_CK() { storeSourceName(6); }

}  // namespace zr

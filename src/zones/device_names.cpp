/*
 * Copies stored names into labels on every frame and writes typed names back to the store.
 * slotRead() and slotSave() build the same key from a slot's own address, while unitRefresh() and
 * 更新IP名稱() share one built from the connected address in ip01. Because the frame reads overwrite
 * the labels, a name lasts on screen only if it was also written to the store. addWidgets() must
 * run before the constructor, which looks up every label and panel by name.
 */
#include "zones/device_names.hpp"

#include <stdexcept>

#include "settings/keys.hpp"
#include "zones/device_address.hpp"

namespace zr {

namespace {

std::string n(int value) { return std::to_string(value); }

// Both arrays are indexed by unit number minus one and must keep the same order.
constexpr const char* kUnitLabels[] = {"m1", "s1", "s2"};
constexpr const char* kUnitMirrors[] = {"m1_1", "s1_1", "s2_1"};

}  // namespace

void 修改名稱::addWidgets(WidgetRegistry& w) {
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string name = "IP" + n(slot) + "_NAME";
    // The slot's address, as the second display of the slot shows it.
    w.alias(name, "toggle_button_IP" + n(slot) + "_ck_Text");
    // The default stands only until start() reads the name kept for the slot's address.
    w.add<Label>(name + "_text", settings::slotNameDefault(slot));
    w.add<Label>(name + "_write_text");
  }
  w.alias("ip01", "mobileIP1");
  for (int unit = 1; unit <= 3; ++unit) {
    w.add<Label>(kUnitLabels[unit - 1], settings::unitNameDefault(unit));
    w.add<Label>(kUnitMirrors[unit - 1], settings::unitNameDefault(unit));
    w.add<Label>("目標名稱0" + n(unit));
  }
  w.add<Panel>(kUnitPanel, false);
  w.add<Panel>(kSlotPanel, false);
}

修改名稱::修改名稱(Host& host, Store& store, control_v1_statics& statics, WidgetRegistry& w)
    : IP1_NAME(w.get<Label>("IP1_NAME")),
      IP2_NAME(w.get<Label>("IP2_NAME")),
      IP3_NAME(w.get<Label>("IP3_NAME")),
      IP1_NAME_text(w.get<Label>("IP1_NAME_text")),
      IP2_NAME_text(w.get<Label>("IP2_NAME_text")),
      IP3_NAME_text(w.get<Label>("IP3_NAME_text")),
      IP1_NAME_write_text(w.get<Label>("IP1_NAME_write_text")),
      IP2_NAME_write_text(w.get<Label>("IP2_NAME_write_text")),
      IP3_NAME_write_text(w.get<Label>("IP3_NAME_write_text")),
      ip01(w.get<Label>("ip01")),
      m1(w.get<Label>("m1")),
      s1(w.get<Label>("s1")),
      s2(w.get<Label>("s2")),
      m1_1(w.get<Label>("m1_1")),
      s1_1(w.get<Label>("s1_1")),
      s2_1(w.get<Label>("s2_1")),
      目標名稱01(w.get<Label>("目標名稱01")),
      目標名稱02(w.get<Label>("目標名稱02")),
      目標名稱03(w.get<Label>("目標名稱03")),
      unitPanel(w.get<Panel>(kUnitPanel)),
      slotPanel(w.get<Panel>(kSlotPanel)),
      host_(host),
      store_(store),
      statics_(statics) {
  expose("IP_NAME1", [this] { IP_NAME1(); });
  expose("IP_NAME2", [this] { IP_NAME2(); });
  expose("IP_NAME3", [this] { IP_NAME3(); });
  expose("更新IP名稱", [this](const std::string& s) { 更新IP名稱(s); });
  expose("清除連線IP", [this] { 清除連線IP(); });
  expose("close", [this] { close(); });
}

// Only the slots are filled here; the unit labels get their stored names in the first frame().
void 修改名稱::start() {
  IP_NAME1_read();
  IP_NAME2_read();
  IP_NAME3_read();
}

void 修改名稱::frame() {
  IP_NAME1_read();
  IP_NAME2_read();
  IP_NAME3_read();
  unitRefresh();
}

void 修改名稱::logChanged(std::size_t place, const std::string& line) {
  // Each place starts as an empty string, so the first line that is not empty is written.
  if (logged_[place] == line) return;
  logged_[place] = line;
  host_.log().write(line);
}

void 修改名稱::slotRead(int slot) {
  Label* const addresses[] = {&IP1_NAME, &IP2_NAME, &IP3_NAME};
  Label* const names[] = {&IP1_NAME_text, &IP2_NAME_text, &IP3_NAME_text};
  const std::string address = addresses[slot - 1]->text();
  // The key is built anew on each call, so when the slot's address changes, the name for the new
  // address appears in the same frame.
  const std::string key = settings::slotNameKey(address, slot);
  const std::string name = store_.read(key, settings::slotNameDefault(slot));
  names[slot - 1]->setText(name);
  const std::string prefix = "ip01.text_紀錄名稱m1_" + n(slot) + "==  ";
  if (slot == 1) {
    // Slot 1 fills places 0 and 1 with its address and key. Slots 2 and 3 log their name in the
    // place of their own number, which uses up the four entries of logged_.
    logChanged(0, prefix + address);
    logChanged(1, "a_ip01 ==  " + key);
  } else {
    logChanged(slot, prefix + name);
  }
}

void 修改名稱::unitRefresh() {
  Label* const labels[][2] = {{&m1, &m1_1}, {&s1, &s1_1}, {&s2, &s2_1}};
  // Checked once for all three units: if ip01 shows a message, the store is not asked and each
  // unit gets its default name.
  const auto address = deviceAddress(ip01.text());
  for (int unit = 1; unit <= 3; ++unit) {
    const std::string name = address ? store_.read(settings::unitNameKey(*address, unit),
                                                   settings::unitNameDefault(unit))
                                     : settings::unitNameDefault(unit);
    for (Label* label : labels[unit - 1]) label->setText(name);
  }
}

// Kept under the slot's own address, where the slot reads it back: a name kept under the
// connected device's address would show on the slot only while it holds that device. Only a
// typed name is kept; a field left untouched keeps the slot's name.
void 修改名稱::slotSave(int slot) {
  Label* const addresses[] = {&IP1_NAME, &IP2_NAME, &IP3_NAME};
  Label* const names[] = {&IP1_NAME_text, &IP2_NAME_text, &IP3_NAME_text};
  Label* const fields[] = {&IP1_NAME_write_text, &IP2_NAME_write_text, &IP3_NAME_write_text};
  // Taken before anything is changed, so an untouched field leaves label, store and log as they
  // are.
  const auto typed = fields[slot - 1]->takeTyped();
  if (!typed) return;
  const std::string address = addresses[slot - 1]->text();
  // The label is set first and its text is what gets stored, so the record matches what the label
  // holds. The next slotRead() finds it under the same key.
  names[slot - 1]->setText(*typed);
  store_.write(settings::slotNameKey(address, slot), names[slot - 1]->text());
  store_.save();
  if (slot != 3) host_.log().write("ip01.text_紀錄名稱m1_" + n(slot) + "==  " + address);
}

// A unit name needs a device to belong to: with a message in place of the address there is
// none, and the name is not kept (the typed text waits for a device). A field left untouched
// keeps the unit's name.
void 修改名稱::更新IP名稱(const std::string& s) {
  // Any other text is ignored without an error, which also keeps unit - 1 within the three-entry
  // arrays below.
  if (s != "1" && s != "2" && s != "3") return;
  const int unit = s[0] - '0';
  Label* const fields[] = {&目標名稱01, &目標名稱02, &目標名稱03};
  Label* const labels[][2] = {{&m1, &m1_1}, {&s1, &s1_1}, {&s2, &s2_1}};
  const auto address = deviceAddress(ip01.text());
  // Thrown before takeTyped(), so the typed text is still in its field once a device is connected.
  if (!address) throw std::runtime_error("no connected device to name units of: " + ip01.text());
  const auto typed = fields[unit - 1]->takeTyped();
  if (!typed) return;
  if (unit == 1) {
    // Logged before the labels change, so the line shows the old name next to the new one.
    host_.log().write("m1.text=" + m1.text());
    host_.log().write("目標名稱01.text=" + *typed);
  }
  const std::string& name = *typed;
  // Shows the name at once; the write below keeps it there, since unitRefresh() reads this key
  // again in the next frame.
  for (Label* label : labels[unit - 1]) label->setText(name);
  store_.write(settings::unitNameKey(*address, unit), name);
  store_.save();
}

// Empties the labels only. The stored names remain, and the next frame() reads them back.
void 修改名稱::清除連線IP() {
  IP1_NAME_text.setText("");
  IP2_NAME_text.setText("");
  IP3_NAME_text.setText("");
}

void 修改名稱::close() {
  unitPanel.setShown(false);
  slotPanel.setShown(false);
  statics_.P_ck = false;
  // The delayed call captures the shared statics and not this component, so only the statics must
  // still exist when it runs 0.8 s later.
  control_v1_statics& statics = statics_;
  host_.after(0.8, "touch_STAR", [&statics] { statics.mDirection_ms_ck = true; });
}

}  // namespace zr

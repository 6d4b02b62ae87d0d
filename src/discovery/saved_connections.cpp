/*
 * Treats the store as the truth and the labels as a view of it: an edit goes through storeTyped to
 * the store and then to its label, and connect reads the address from the store again instead of
 * from the screen. addWidgets registers the widgets under the names the constructor looks up, so
 * it has to run first. The constructor also exposes the edit, connect and sheet operations by
 * name, and start fills the labels.
 */
#include "discovery/saved_connections.hpp"

#include "settings/keys.hpp"

namespace zr {

void 連線存取::addWidgets(WidgetRegistry& widgets) {
  // The suffix ties an entry's widgets together, and the underscore alone tells a typed field from
  // its shown label: "02" gives the labels name02 and IPname02 and the fields name_02 and
  // IPname_02.
  for (const char* entry : {"01", "02", "03"}) {
    widgets.add<Label>(std::string("name") + entry);
    widgets.add<Label>(std::string("IPname") + entry);
    widgets.add<InputField>(std::string("name_") + entry);
    widgets.add<InputField>(std::string("IPname_") + entry);
  }
  widgets.add<Panel>(kSheet, false);
}

連線存取::連線存取(Store& store, control_v1& controller, WidgetRegistry& widgets)
    : control_01(controller),
      name01(widgets.get<Label>("name01")),
      name02(widgets.get<Label>("name02")),
      name03(widgets.get<Label>("name03")),
      IPname01(widgets.get<Label>("IPname01")),
      IPname02(widgets.get<Label>("IPname02")),
      IPname03(widgets.get<Label>("IPname03")),
      name_01(widgets.get<InputField>("name_01")),
      name_02(widgets.get<InputField>("name_02")),
      name_03(widgets.get<InputField>("name_03")),
      IPname_01(widgets.get<InputField>("IPname_01")),
      IPname_02(widgets.get<InputField>("IPname_02")),
      IPname_03(widgets.get<InputField>("IPname_03")),
      store_(store),
      sheet_(widgets.get<Panel>(kSheet)) {
  // These callbacks capture this, so the component has to outlive every call made through the
  // exposed names.
  expose("modifyDATA_name01", [this] { modifyDATA_name01(); });
  expose("modifyDATA_name02", [this] { modifyDATA_name02(); });
  expose("modifyDATA_name03", [this] { modifyDATA_name03(); });
  expose("modifyDATA_IPname01", [this] { modifyDATA_IPname01(); });
  expose("modifyDATA_IPname02", [this] { modifyDATA_IPname02(); });
  expose("modifyDATA_IPname03", [this] { modifyDATA_IPname03(); });
  expose("Manual_connection_01", [this] { Manual_connection_01(); });
  expose("Manual_connection_02", [this] { Manual_connection_02(); });
  expose("Manual_connection_03", [this] { Manual_connection_03(); });
  expose("open", [this] { sheet_.setShown(true); });
  expose("close", [this] { sheet_.setShown(false); });
}

void 連線存取::start() {
  const std::pair<Label*, Label*> shown[] = {
      {&name01, &IPname01}, {&name02, &IPname02}, {&name03, &IPname03}};
  for (int entry = 1; entry <= 3; ++entry) {
    // Entries count from 1, as in the settings keys, but the array counts from 0: entry 3 uses
    // shown[2].
    const auto& [name, address] = shown[entry - 1];
    name->setText(store_.read(settings::savedNameKey(entry), settings::kSavedNameDefault));
    // With nothing stored, the label shows a default of its own, while connect falls back to
    // kDefaultAddress.
    address->setText(
        store_.read(settings::savedAddressKey(entry), settings::kSavedAddressShownDefault));
  }
}

// The stored text is used when connecting, and shown at once. A field left untouched keeps
// what is stored.
void 連線存取::storeTyped(InputField& field, Label& shown, const std::string& key) {
  const auto typed = field.takeTyped();
  if (!typed) return;
  store_.write(key, *typed);
  // Saved before the label changes, so a write or save that throws leaves the old text on screen.
  store_.save();
  shown.setText(*typed);
}

void 連線存取::modifyDATA_name01() { storeTyped(name_01, name01, settings::savedNameKey(1)); }
void 連線存取::modifyDATA_name02() { storeTyped(name_02, name02, settings::savedNameKey(2)); }
void 連線存取::modifyDATA_name03() { storeTyped(name_03, name03, settings::savedNameKey(3)); }
void 連線存取::modifyDATA_IPname01() {
  storeTyped(IPname_01, IPname01, settings::savedAddressKey(1));
}
void 連線存取::modifyDATA_IPname02() {
  storeTyped(IPname_02, IPname02, settings::savedAddressKey(2));
}
void 連線存取::modifyDATA_IPname03() {
  storeTyped(IPname_03, IPname03, settings::savedAddressKey(3));
}

void 連線存取::Manual_connection_01() { connect(1); }
void 連線存取::Manual_connection_02() { connect(2); }
void 連線存取::Manual_connection_03() { connect(3); }

void 連線存取::connect(int entry) {
  // Manually_01 takes no argument, so the address goes into IP_CK before the call.
  control_01.IP_CK.set(store_.read(settings::savedAddressKey(entry), settings::kDefaultAddress));
  control_01.Manually_01();
}

}  // namespace zr

/*
 * Shows one label's stored name for the connected device and stores a newly typed one. follow()
 * reads and 修正名稱() writes under the same key, so a rename survives a change of address and back.
 */
#include "zones/label_rename.hpp"

#include <stdexcept>

#include "settings/keys.hpp"
#include "zones/device_address.hpp"

namespace zr {

// The target's text is copied here, before follow() can replace it, and serves as the fallback
// from then on.
LabelRename::LabelRename(Store& store, control_v1& controller, Label& target, Label& typed,
                         std::string infix, int record)
    : a(record),
      store_(store),
      _control_v1(controller),
      目標名稱(target),
      使用名稱(typed),
      infix_(std::move(infix)),
      sceneText_(target.text()) {
  expose("修正名稱", [this] { 修正名稱(); });
}

void LabelRename::follow() {
  const std::string shown = _control_v1.mobileIP1.text();
  // shownFor_ starts without a value, so the first call goes through; later the store is read only
  // when the shown text changes.
  if (shownFor_ == shown) return;
  shownFor_ = shown;
  const auto address = deviceAddress(shown);
  目標名稱.setText(address ? store_.read(settings::labelRecordKey(*address, infix_, a), sceneText_)
                           : sceneText_);
}

// A name needs a device to belong to: with a message in place of the address it is not kept.
// A field left untouched keeps the label's name.
void LabelRename::修正名稱() {
  const auto address = deviceAddress(_control_v1.mobileIP1.text());
  if (!address)
    throw std::runtime_error("no connected device to keep the name for: " +
                             _control_v1.mobileIP1.text());
  // Taken only after the address check, so a refused rename leaves the typed text in the field.
  const auto typed = 使用名稱.takeTyped();
  if (!typed) return;
  目標名稱.setText(*typed);
  store_.write(settings::labelRecordKey(*address, infix_, a), 目標名稱.text());
  store_.save();
}

修改名稱2::修改名稱2(Store& store, control_v1& controller, Label& target, Label& typed, int record)
    : LabelRename(store, controller, target, typed, settings::kLabelRecordInfix2, record) {}

修改名稱3::修改名稱3(Store& store, control_v1& controller, Label& target, Label& typed, int record)
    : LabelRename(store, controller, target, typed, settings::kLabelRecordInfix3, record) {}

}  // namespace zr

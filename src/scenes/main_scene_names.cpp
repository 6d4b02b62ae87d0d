/*
 * Adds the renaming and gesture part of the main screen to a scene that already has its
 * controller. A macro table lists the labels for the device's name and place, one shown and one
 * typed label for each, and they are created before the components that receive them. The gesture
 * components and the first rename component also share the statics kept in the world, so they work
 * on the same state.
 */
#include "controller/widget_rows.hpp"
#include "gestures/long_press.hpp"
#include "gestures/swipe.hpp"
#include "scenes/scenes.hpp"
#include "zones/device_names.hpp"
#include "zones/label_rename.hpp"
#include "zones/volume_limit_sheet.hpp"

// The amplifier's own name and where it stands, each a record of the connected device;
// X(kind, name, start, gloss) as the main screen's rows.
// clang-format off
#define ZR_DEVICE_NAME_WIDGETS(X) \
  X(Label, 設備名稱, text("Amplifier"), "the connected amplifier's name") \
  X(Label, 設備名稱_write_text, plain, "the amplifier's name as typed in the rename panel") \
  X(Label, 設備位置, text("Home"), "where the connected amplifier stands") \
  X(Label, 設備位置_write_text, plain, "the place as typed in the rename panel")
// clang-format on

namespace zr {

void addNamesAndGestures(Scene& scene, Host& host, AppWorld& world, control_v1& controller) {
  WidgetRegistry& w = scene.widgets();
  修改名稱::addWidgets(w);
  {
    using namespace widget_start;
// Turns a table row into one call and ignores the gloss: the first row becomes add<Label>(w,
// "設備名稱", text("Amplifier")). The start values come from widget_start, hence the using directive
// in this block.
#define ZR_ADD(kind, name, start, gloss) add<kind>(w, #name, start);
    ZR_DEVICE_NAME_WIDGETS(ZR_ADD)
#undef ZR_ADD
  }
  // These lookups repeat the names in the table above, so renaming a row means changing its lookup
  // too.
  Label& deviceName = w.get<Label>("設備名稱");
  Label& deviceNameTyped = w.get<Label>("設備名稱_write_text");
  Label& place = w.get<Label>("設備位置");
  Label& placeTyped = w.get<Label>("設備位置_write_text");

  scene.add("修改名稱", std::make_shared<修改名稱>(host, world.store, world.statics, w));
  scene.add("修改名稱2",
            std::make_shared<修改名稱2>(world.store, controller, deviceName, deviceNameTyped, 1));
  scene.add("修改名稱3",
            std::make_shared<修改名稱3>(world.store, controller, place, placeTyped, 1));
  VolumeLimitSheet::addWidgets(w);
  scene.add("VolumeLimits", std::make_shared<VolumeLimitSheet>(world.store, controller, w));
  scene.add("Example_Hand", std::make_shared<Example_Hand>(host, world.statics));
  scene.add("OnButtonPressed", std::make_shared<OnButtonPressed>(host, world.statics));
  // The same component type is added twice, once per panel, under names that tell the two apart.
  scene.add(
      "OnButtonPressed01_units",
      std::make_shared<OnButtonPressed01>(host, world.statics, w.get<Panel>(修改名稱::kUnitPanel)));
  scene.add(
      "OnButtonPressed01_slots",
      std::make_shared<OnButtonPressed01>(host, world.statics, w.get<Panel>(修改名稱::kSlotPanel)));
}

}  // namespace zr

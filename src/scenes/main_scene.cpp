/*
 * Assembles the main screen in dependency order: widgets first, then the controller that works on
 * them, then the sheets and gestures that are handed the controller. Slider and text field events
 * are bound here, so a user's change goes straight to a controller method or a label. The
 * components share one controller and one widget registry.
 */
#include "controller/live_refresh.hpp"
#include "discovery/quick_scan_sheet.hpp"
#include "discovery/saved_connections.hpp"
#include "gestures/tilt_watchers.hpp"
#include "scenes/scenes.hpp"
#include "zones/all_zones_sheet.hpp"

namespace zr {

std::unique_ptr<Scene> makeMainScene(Host& host, AppWorld& world) {
  auto scene = std::make_unique<Scene>(kMainSceneIndex);
  WidgetRegistry& w = scene->widgets();
  MainScreenWidgets::addTo(w);

  auto controller = scene->add(
      kControllerName,
      std::make_shared<control_v1>(
          world.statics, ControllerServices{host, world.store, world.network, world.apps}, w));
  // The slider callbacks keep this plain pointer, so the controller must live as long as they can
  // fire. They drop the new slider value and call the handler without it.
  control_v1* c = controller.get();
  w.get<Slider>("Slider1").onChange([c](double) { c->Write_V0_CK(); });
  w.get<Slider>("Slider_BALANCE").onChange([c](double) { c->Write_BALANCE_CK(); });
  w.get<Slider>("Slider_TREBLE").onChange([c](double) { c->Write_TREBLE_CK(); });
  w.get<Slider>("Slider_BASS").onChange([c](double) { c->Write_BASS_CK(); });
  // Each name field's text, typed or loaded, is what its source's name handlers read.
  for (int source = 1; source <= 6; ++source) {
    // The callback holds a reference, so the label must stay in place while the field exists. Text
    // in "mainInputField_3" lands in "source3_1".
    Label& typed = w.get<Label>("source" + std::to_string(source) + "_1");
    w.get<InputField>("mainInputField_" + std::to_string(source))
        .onChange([&typed](const std::string& text) { typed.setText(text); });
  }
  連線存取::addWidgets(w);
  scene->add("連線存取", std::make_shared<連線存取>(world.store, *c, w));
  QuickScanSheet::addWidgets(w);
  scene->add(kQuickScanName,
             std::make_shared<QuickScanSheet>(host, world.store, world.network, *c, w));
  addNamesAndGestures(*scene, host, world, *c);
  // Made before the all-zones sheet, whose constructor is handed it.
  auto live = scene->add("LiveRefresh", std::make_shared<LiveRefresh>(host, world.store, *c));
  AllZonesSheet::addWidgets(w);
  scene->add(kAllZonesName, std::make_shared<AllZonesSheet>(host, world.store, *c, *live, w));

  // Tilt: to the overview on one side, to the shortcuts on the other.
  auto tilt = scene->add("手機翻轉02", std::make_shared<手機翻轉02>(host, world.orientation));
  tilt->text = &w.add<Label>("tilt_text");
  scene->add("手機翻轉", std::make_shared<手機翻轉>(host));
  return scene;
}

}  // namespace zr

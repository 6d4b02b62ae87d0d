#include "controller/live_refresh.hpp"
#include "discovery/quick_scan_sheet.hpp"
#include "discovery/saved_connections.hpp"
#include "gestures/tilt_watchers.hpp"
#include "scenes/scenes.hpp"

namespace zr {

std::unique_ptr<Scene> makeMainScene(Host& host, AppWorld& world) {
  auto scene = std::make_unique<Scene>(kMainSceneIndex);
  WidgetRegistry& w = scene->widgets();
#define ZR_LABEL(name) w.add<Label>(#name);
#define ZR_IMAGE(name) w.add<Image>(#name);
#define ZR_BUTTON(name) w.add<Button>(#name);
#define ZR_INPUT(name) w.add<InputField>(#name);
#define ZR_PANEL(name, shown) w.add<Panel>(#name, shown);
#define ZR_SLIDER(name, min, max, start) w.add<Slider>(#name, min, max, start);
#define ZR_DROPDOWN(name) w.add<Dropdown>(#name, std::vector<std::string>{"6 ZONES", "4 ZONES"});
  ZR_MAIN_LABELS(ZR_LABEL)
  ZR_MAIN_IMAGES(ZR_IMAGE)
  ZR_MAIN_BUTTONS(ZR_BUTTON)
  ZR_MAIN_INPUTS(ZR_INPUT)
  ZR_MAIN_PANELS(ZR_PANEL)
  ZR_MAIN_SLIDERS(ZR_SLIDER)
  ZR_MAIN_DROPDOWNS(ZR_DROPDOWN)
#undef ZR_LABEL
#undef ZR_IMAGE
#undef ZR_BUTTON
#undef ZR_INPUT
#undef ZR_PANEL
#undef ZR_SLIDER
#undef ZR_DROPDOWN
  w.alias("TT_Slider", "Slider1");

  // How the screen looks before the code first sets these.
  for (const char* label : {"Text_b7", "Text_b8", "Text_b9", "Text_b10"})
    w.get<Label>(label).setColour(colours::kWhite);
  for (const char* image : {"image_b7", "image_b8", "image_b9", "image_b10"})
    w.get<Image>(image).setPicture(std::string(image) + "_off");
  for (int zone = 1; zone <= 6; ++zone) {
    w.get<Image>("image_b" + std::to_string(zone)).setPicture(control_v1::Sprite_false);
    w.get<Image>("image_CH" + std::to_string(zone)).setPicture(control_v1::CH_false);
  }
  w.get<Image>("image_b11").setPicture(control_v1::Sprite_false);
  w.get<Image>("POWER_BUTTON_Image").setPicture(control_v1::POWER_OFF_1);
  w.get<Image>("Mute_BUTTON_Image").setPicture(control_v1::Mute_ON_1);
  w.get<Image>("VO_CK_image_ALL").setPicture("img/bg_led_off");

  auto controller = scene->add(
      kControllerName,
      std::make_shared<control_v1>(
          world.statics, ControllerServices{host, world.store, world.network, world.apps}, w));
  control_v1* c = controller.get();
  w.get<Slider>("Slider1").onChange([c](double) { c->Write_V0_CK(); });
  w.get<Slider>("Slider_BALANCE").onChange([c](double) { c->Write_BALANCE_CK(); });
  w.get<Slider>("Slider_TREBLE").onChange([c](double) { c->Write_TREBLE_CK(); });
  w.get<Slider>("Slider_BASS").onChange([c](double) { c->Write_BASS_CK(); });
  // Each name field's text, typed or loaded, is what its source's name handlers read.
  for (int source = 1; source <= 6; ++source) {
    Label& typed = w.get<Label>("source" + std::to_string(source) + "_1");
    w.get<InputField>("mainInputField_" + std::to_string(source))
        .onChange([&typed](const std::string& text) { typed.setText(text); });
  }
  連線存取::addWidgets(w);
  scene->add("連線存取", std::make_shared<連線存取>(world.store, *c, w));
  QuickScanSheet::addWidgets(w);
  scene->add(kQuickScanName, std::make_shared<QuickScanSheet>(host, world.store, *c, w));
  addNamesAndGestures(*scene, host, world, *c);
  scene->add("LiveRefresh", std::make_shared<LiveRefresh>(host, world.store, *c));

  // Tilt: to the overview on one side, to the shortcuts on the other.
  auto tilt = scene->add("手機翻轉02", std::make_shared<手機翻轉02>(host, world.orientation));
  tilt->text = &w.add<Label>("tilt_text");
  scene->add("手機翻轉", std::make_shared<手機翻轉>(host));
  return scene;
}

}  // namespace zr

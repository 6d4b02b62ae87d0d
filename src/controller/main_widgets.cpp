/*
 * Expands the widget rows twice: `addTo` creates a widget per row, and the constructor looks each
 * one up by the same name, so a registry has to be filled before the struct is built on it.
 */
#include "controller/main_widgets.hpp"

namespace zr {

namespace {
constexpr const char* kVolumeSliderAlias = "TT_Slider";
}  // namespace

MainScreenWidgets::MainScreenWidgets(WidgetRegistry& widgets)
    :
// clang-format off
#define ZR_BIND(kind, name, start, gloss) name(widgets.get<kind>(#name)),
      ZR_MAIN_WIDGETS(ZR_BIND)
#undef ZR_BIND
      // clang-format on
      TT_Slider(widgets.get<Slider>(kVolumeSliderAlias)) {
}

void MainScreenWidgets::addTo(WidgetRegistry& widgets) {
  using namespace widget_start;
#define ZR_ADD(kind, name, start, gloss) add<kind>(widgets, #name, start);
  ZR_MAIN_WIDGETS(ZR_ADD)
#undef ZR_ADD
  widgets.alias(kVolumeSliderAlias, "Slider1");
}

}  // namespace zr

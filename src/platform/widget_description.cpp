/*
 * Copies a widget's current values into lists of keys and values, with one overload for each kind,
 * so a description does not follow later changes.
 */
#include "platform/widget_description.hpp"

namespace zr {
namespace {

// There is no catch-all overload: a kind that visitWidget() dispatches but this lacks fails to
// compile.
struct Describe {
  WidgetDescription operator()(const Label& w) const {
    return {{{"text", w.text()}, {"colour", w.colour()}}, {}};
  }
  WidgetDescription operator()(const Image& w) const {
    // The wrapper selects the PictureName alternative; a bare string would be held as plain text.
    return {{{"picture", PictureName{w.picture()}}}, {}};
  }
  WidgetDescription operator()(const Button& w) const {
    return {{{"picture", PictureName{w.picture()}}, {"interactable", w.interactable()}}, {}};
  }
  WidgetDescription operator()(const Slider& w) const {
    return {{{"value", w.value()}, {"enabled", w.enabled()}}, {{"min", w.min()}, {"max", w.max()}}};
  }
  WidgetDescription operator()(const Dropdown& w) const {
    return {{{"item", w.item()}}, {{"options", w.options()}}};
  }
  WidgetDescription operator()(const InputField& w) const {
    return {{{"text", w.text()}, {"interactable", w.interactable()}}, {}};
  }
  WidgetDescription operator()(const Panel& w) const { return {{{"shown", w.shown()}}, {}}; }
};

}  // namespace

WidgetDescription describe(const Widget& widget) { return visitWidget(widget, Describe{}); }

}  // namespace zr

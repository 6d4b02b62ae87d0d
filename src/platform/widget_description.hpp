#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/widgets.hpp"

namespace zr {

// A picture by the name the core gives it; each front end finds its own file for it.
struct PictureName {
  std::string name;
};

using PropertyValue =
    std::variant<bool, int, double, std::string, PictureName, Colour, std::vector<std::string>>;

struct WidgetProperty {
  const char* key;
  PropertyValue value;
};

// What every front end shows of a widget, in this order: `state` changes as the app runs; `shape`
// is what the widget was made with (a slider's range, a drop-down's options).
struct WidgetDescription {
  std::vector<WidgetProperty> state;
  std::vector<WidgetProperty> shape;
};

WidgetDescription describe(const Widget& widget);

}  // namespace zr

#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "platform/widgets.hpp"

// The starting state a widget row gives its widget, and the one function that creates the
// widget from its row. A start that does not fit the row's kind does not compile.
namespace zr::widget_start {

// As its kind makes it: empty text, no picture, shown, interactable.
struct Plain {};
inline constexpr Plain plain{};

struct Text {
  const char* text;
};
constexpr Text text(const char* value) { return {value}; }

struct Tint {
  Colour colour;
};
constexpr Tint tint(Colour colour) { return {colour}; }

struct Picture {
  const char* picture;
};
constexpr Picture picture(const char* name) { return {name}; }

struct Shown {
  bool shown;
};
constexpr Shown shown(bool value) { return {value}; }

// Range and starting value, whole-number steps.
struct Range {
  double min, max, value;
};
constexpr Range range(double min, double max, double value) { return {min, max, value}; }

struct Options {
  const std::vector<std::string>* options;
};
inline Options options(const std::vector<std::string>& items) { return {&items}; }

template <class W>
W& add(WidgetRegistry& widgets, const std::string& name, Plain) {
  return widgets.add<W>(name);
}
template <std::same_as<Label> W>
W& add(WidgetRegistry& widgets, const std::string& name, Text start) {
  return widgets.add<Label>(name, start.text);
}
template <std::same_as<Label> W>
W& add(WidgetRegistry& widgets, const std::string& name, Tint start) {
  Label& label = widgets.add<Label>(name);
  label.setColour(start.colour);
  return label;
}
template <std::same_as<Image> W>
W& add(WidgetRegistry& widgets, const std::string& name, Picture start) {
  return widgets.add<Image>(name, start.picture);
}
template <std::same_as<Panel> W>
W& add(WidgetRegistry& widgets, const std::string& name, Shown start) {
  return widgets.add<Panel>(name, start.shown);
}
template <std::same_as<Slider> W>
W& add(WidgetRegistry& widgets, const std::string& name, Range start) {
  return widgets.add<Slider>(name, start.min, start.max, start.value);
}
template <std::same_as<Dropdown> W>
W& add(WidgetRegistry& widgets, const std::string& name, Options start) {
  return widgets.add<Dropdown>(name, *start.options);
}

}  // namespace zr::widget_start

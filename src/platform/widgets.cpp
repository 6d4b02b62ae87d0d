/*
 * Keeps widget state and reports real changes. A setter returns early when the new value equals
 * the old one; otherwise it stores the value, tells the observer through changed(), then calls the
 * change handler where the kind has one, so both see the new value.
 */
#include "platform/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zr {

namespace {

// Reads and clears the flag in one step, so a second call gets nothing; a typed empty text still
// comes back as an empty string.
std::optional<std::string> takeIf(bool& typed, const std::string& text) {
  if (!std::exchange(typed, false)) return std::nullopt;
  return text;
}

}  // namespace

// Clamps each channel to 0..1: kWhite, 255 in each, becomes 1, 1, 1, 1, while kHighlight keeps its
// 0.659 and 0.93.
Colour Colour::normalized() const {
  auto channel = [](double c) { return std::clamp(c, 0.0, 1.0); };
  return {channel(r), channel(g), channel(b), channel(a)};
}

const char* kindName(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::Label:
      return "label";
    case WidgetKind::Image:
      return "image";
    case WidgetKind::Button:
      return "button";
    case WidgetKind::Slider:
      return "slider";
    case WidgetKind::Dropdown:
      return "dropdown";
    case WidgetKind::InputField:
      return "input";
    case WidgetKind::Panel:
      return "panel";
  }
  return "widget";
}

void Label::setText(const std::string& text) {
  // Cleared before the comparison, so setting the same text from code still ends the typed state.
  typed_ = false;
  if (text == text_) return;
  text_ = text;
  changed();
}

void Label::type(const std::string& text) {
  setText(text);
  // Must follow setText(), which clears the flag; retyping the same text counts as typed too.
  typed_ = true;
}

std::optional<std::string> Label::takeTyped() { return takeIf(typed_, text_); }

void Label::setColour(const Colour& colour) {
  if (colour == colour_) return;
  colour_ = colour;
  changed();
}

void Image::setPicture(const std::string& picture) {
  if (picture == picture_) return;
  picture_ = picture;
  changed();
}

void Button::setInteractable(bool interactable) {
  if (interactable == interactable_) return;
  interactable_ = interactable;
  changed();
}

Slider::Slider(std::string name, double min, double max, double value, bool wholeNumbers)
    : Widget(std::move(name), kKind), min_(min), max_(max), value_(value), whole_(wholeNumbers) {}

void Button::setPicture(const std::string& picture) {
  if (picture == picture_) return;
  picture_ = picture;
  changed();
}

void Slider::setValue(double value) {
  // NaN would pass through the clamp and equal no stored value, so it would be kept and reported
  // as a change.
  if (std::isnan(value)) return;
  value = std::clamp(value, min_, max_);
  // Halves round away from zero: in 0..38, 12.5 becomes 13, while 50 is clamped to 38 and goes
  // unreported if the slider is already there.
  if (whole_) value = std::round(value);
  if (value == value_) return;
  value_ = value;
  changed();
  if (onChange_) onChange_(value_);
}

void Slider::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  changed();
}

void Dropdown::setItem(int item) {
  if (item == item_) return;
  item_ = item;
  changed();
  if (onChange_) onChange_(item_);
}

void InputField::setText(const std::string& text) {
  typed_ = false;
  if (text == text_) return;
  text_ = text;
  changed();
  if (onChange_) onChange_(text_);
}

void InputField::type(const std::string& text) {
  setText(text);
  typed_ = true;
}

std::optional<std::string> InputField::takeTyped() { return takeIf(typed_, text_); }

void InputField::setInteractable(bool interactable) {
  if (interactable == interactable_) return;
  interactable_ = interactable;
  changed();
}

void Panel::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  changed();
}

void WidgetRegistry::alias(const std::string& name, const std::string& target) {
  Widget* widget = find(target);
  if (!widget) throw WidgetError("no widget " + target);
  // Only byName_ gains an entry, so all(), which walks order_, still lists the widget once.
  if (!byName_.emplace(name, widget).second) throw WidgetError("duplicate widget " + name);
}

Widget* WidgetRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<Widget*> WidgetRegistry::all() const {
  std::vector<Widget*> widgets;
  widgets.reserve(order_.size());
  for (const auto& w : order_) widgets.push_back(w.get());
  return widgets;
}

}  // namespace zr

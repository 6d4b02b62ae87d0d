#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace zr {

// Text colour; a channel above 1 counts as full.
struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
  Colour normalized() const;
  bool operator==(const Colour&) const = default;
};

namespace colours {
inline constexpr Colour kWhite{255, 255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0, 255};
inline constexpr Colour kHighlight{0.659, 0.93, 0, 255};
}  // namespace colours

enum class WidgetKind { Label, Image, Button, Slider, Dropdown, InputField, Panel };
const char* kindName(WidgetKind kind);

// Retained widget state, touched on the main thread only. A front end watches changes through
// the registry's observer; the core only sets and reads values.
class Widget {
 public:
  Widget(std::string name, WidgetKind kind) : name_(std::move(name)), kind_(kind) {}
  virtual ~Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  const std::string& name() const { return name_; }
  WidgetKind kind() const { return kind_; }
  void setObserver(std::function<void(Widget&)> observer) { observer_ = std::move(observer); }

 protected:
  void changed() {
    if (observer_) observer_(*this);
  }

 private:
  std::string name_;
  WidgetKind kind_;
  std::function<void(Widget&)> observer_;
};

class Label : public Widget {
 public:
  static constexpr WidgetKind kKind = WidgetKind::Label;
  explicit Label(std::string name, std::string text = {})
      : Widget(std::move(name), kKind), text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const Colour& colour() const { return colour_; }
  void setColour(const Colour& colour);
  // The user's edit: the text counts as typed until code sets it or it is taken.
  void type(const std::string& text);
  // The text typed since it was last taken, once; empty when the user typed nothing.
  std::optional<std::string> takeTyped();

 private:
  std::string text_;
  Colour colour_ = colours::kBlack;
  bool typed_ = false;
};

class Image : public Widget {
 public:
  static constexpr WidgetKind kKind = WidgetKind::Image;
  explicit Image(std::string name, std::string picture = {})
      : Widget(std::move(name), kKind), picture_(std::move(picture)) {}
  const std::string& picture() const { return picture_; }
  void setPicture(const std::string& picture);

 private:
  std::string picture_;
};

class Button : public Widget {
 public:
  static constexpr WidgetKind kKind = WidgetKind::Button;
  explicit Button(std::string name) : Widget(std::move(name), kKind) {}
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  const std::string& picture() const { return picture_; }
  void setPicture(const std::string& picture);

 private:
  bool interactable_ = true;
  std::string picture_;
};

// Value in [min, max], optionally whole numbers. The change event fires only when the value
// actually changes, whether the user or code set it.
class Slider : public Widget {
 public:
  static constexpr WidgetKind kKind = WidgetKind::Slider;
  Slider(std::string name, double min, double max, double value, bool wholeNumbers = true);
  double value() const { return value_; }
  double min() const { return min_; }
  double max() const { return max_; }
  void setValue(double value);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  void onChange(std::function<void(double)> handler) { onChange_ = std::move(handler); }

 private:
  double min_, max_, value_;
  bool whole_;
  bool enabled_ = true;
  std::function<void(double)> onChange_;
};

class Dropdown : public Widget {
 public:
  static constexpr WidgetKind kKind = WidgetKind::Dropdown;
  Dropdown(std::string name, std::vector<std::string> options)
      : Widget(std::move(name), kKind), options_(std::move(options)) {}
  int item() const { return item_; }
  // Item numbers outside the options are kept as given: stored choices are never validated.
  void setItem(int item);
  const std::vector<std::string>& options() const { return options_; }
  void onChange(std::function<void(int)> handler) { onChange_ = std::move(handler); }

 private:
  std::vector<std::string> options_;
  int item_ = 0;
  std::function<void(int)> onChange_;
};

class InputField : public Widget {
 public:
  static constexpr WidgetKind kKind = WidgetKind::InputField;
  explicit InputField(std::string name) : Widget(std::move(name), kKind) {}
  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  // Fires when the text changes, whether typed or set by code.
  void onChange(std::function<void(const std::string&)> handler) { onChange_ = std::move(handler); }
  // As a label's.
  void type(const std::string& text);
  std::optional<std::string> takeTyped();

 private:
  std::string text_;
  bool interactable_ = true;
  bool typed_ = false;
  std::function<void(const std::string&)> onChange_;
};

class Panel : public Widget {
 public:
  static constexpr WidgetKind kKind = WidgetKind::Panel;
  explicit Panel(std::string name, bool shown = true)
      : Widget(std::move(name), kKind), shown_(shown) {}
  bool shown() const { return shown_; }
  void setShown(bool shown);

 private:
  bool shown_;
};

struct WidgetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `widget` as kind W, or null when it is of another kind.
template <class W, class From>
requires std::is_same_v<std::remove_const_t<From>, Widget>
auto* widgetAs(From* widget) {
  using To = std::conditional_t<std::is_const_v<From>, const W, W>;
  return widget && widget->kind() == W::kKind ? static_cast<To*>(widget) : nullptr;
}

// Calls `f` with `widget` as its own kind (const when `widget` is) and returns what it returns:
// the one place where a front end's question about a widget turns its kind into a type.
template <class From, class F>
requires std::is_same_v<std::remove_const_t<From>, Widget>
decltype(auto) visitWidget(From& widget, F&& f) {
  switch (widget.kind()) {
    case WidgetKind::Label:
      return f(*widgetAs<Label>(&widget));
    case WidgetKind::Image:
      return f(*widgetAs<Image>(&widget));
    case WidgetKind::Button:
      return f(*widgetAs<Button>(&widget));
    case WidgetKind::Slider:
      return f(*widgetAs<Slider>(&widget));
    case WidgetKind::Dropdown:
      return f(*widgetAs<Dropdown>(&widget));
    case WidgetKind::InputField:
      return f(*widgetAs<InputField>(&widget));
    case WidgetKind::Panel:
      return f(*widgetAs<Panel>(&widget));
  }
  throw WidgetError("widget " + widget.name() + " is of no known kind");
}

// A scene's named widgets, in creation order.
class WidgetRegistry {
 public:
  template <class W, class... Args>
  W& add(const std::string& name, Args&&... args) {
    auto widget = std::make_unique<W>(name, std::forward<Args>(args)...);
    W& ref = *widget;
    if (!byName_.emplace(name, widget.get()).second) throw WidgetError("duplicate widget " + name);
    widget->setObserver([this](Widget& w) {
      if (observer_) observer_(w);
    });
    order_.push_back(std::move(widget));
    return ref;
  }

  // A second name for a widget that already exists.
  void alias(const std::string& name, const std::string& target);
  Widget* find(const std::string& name) const;
  template <class W>
  W& get(const std::string& name) const {
    auto* widget = widgetAs<W>(find(name));
    if (!widget) throw WidgetError("no widget " + name);
    return *widget;
  }
  std::vector<Widget*> all() const;
  void setObserver(std::function<void(Widget&)> observer) { observer_ = std::move(observer); }

 private:
  std::vector<std::unique_ptr<Widget>> order_;
  std::map<std::string, Widget*> byName_;
  std::function<void(Widget&)> observer_;
};

}  // namespace zr

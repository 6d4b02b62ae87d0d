/*
 * Checks a user's action against the widget's input state, then carries it out through the host. A
 * refusal is returned before the host's guarded() or call() runs; an accepted edit goes to the
 * setter of the widget's own kind. A missing widget is thrown inside guarded(), so it comes back
 * as an outcome too.
 */
#include "platform/user_input.hpp"

namespace zr {
namespace {

struct Refusal {
  const std::string& name;
  Outcome operator()(const Slider& w) const {
    return w.enabled() ? Outcome() : name + " is disabled";
  }
  Outcome operator()(const InputField& w) const { return locked(w.interactable()); }
  Outcome operator()(const Button& w) const { return locked(w.interactable()); }
  // The fallback overload: a label, image, drop-down or panel has no closer match, so it is never
  // refused.
  Outcome operator()(const Widget&) const { return std::nullopt; }
  Outcome locked(bool interactable) const {
    return interactable ? Outcome() : name + " takes no input now";
  }
};

struct Apply {
  const std::string& name;
  const EditValue& value;
  void operator()(Slider& w) const { w.setValue(take<double>("a number")); }
  void operator()(Dropdown& w) const { w.setItem(take<int>("an item number")); }
  void operator()(Label& w) const { w.type(take<std::string>("a text")); }
  void operator()(InputField& w) const { w.type(take<std::string>("a text")); }
  void operator()(const Widget&) const { throw WidgetError(name + " has no value to set"); }

  template <class T>
  const T& take(const char* what) const {
    // The held type must match exactly: an int 5 sent to a slider is not turned into 5.0 but
    // throws "NAME takes a number".
    if (const T* v = std::get_if<T>(&value)) return *v;
    throw WidgetError(name + " takes " + what);
  }
};

Widget* find(Host& host, const std::string& name) {
  return host.scene() ? host.scene()->widgets().find(name) : nullptr;
}

}  // namespace

Outcome refusal(const Widget& widget, const std::string& name) {
  return visitWidget(widget, Refusal{name});
}

Outcome applyUserEdit(Host& host, const std::string& widget, const EditValue& value) {
  Widget* target = find(host, widget);
  if (target)
    if (Outcome refused = refusal(*target, widget)) return refused;
  return host.guarded(widget, [&] {
    if (!target) throw WidgetError("no widget " + widget);
    visitWidget(*target, Apply{widget, value});
  });
}

Outcome pressControl(Host& host, const std::string& gate, std::string_view operation,
                     const std::string& argument) {
  if (!gate.empty()) {
    const Widget* locking = find(host, gate);
    // A gate that is named but absent stops the press: the operation does not run.
    if (!locking) return host.guarded(gate, [&] { throw WidgetError("no widget " + gate); });
    if (Outcome refused = refusal(*locking, gate)) return refused;
  }
  return host.call(operation, argument);
}

}  // namespace zr

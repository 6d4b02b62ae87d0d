#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/host.hpp"
#include "platform/widgets.hpp"

// What a user does to the current scene, the same from every front end: the app's screen, a
// screen reader or a key, and a headless script.
namespace zr {

// What a user's edit of a widget carries: a slider's value, a drop-down's item, or the text of a
// label or an input field.
using EditValue = std::variant<double, int, std::string>;

// Why the user cannot change `widget` now, told under `name`: a slider that is disabled, an input
// field or a button that is locked (not interactable). Empty when they can.
Outcome refusal(const Widget& widget, const std::string& name);

// A user's edit of the widget called `widget` (a widget may have a second name: this is the one
// the front end used). Refused while refusal() says so, with nothing changed and nothing logged;
// otherwise set as code sets it, so its change event fires (a text counts as typed until it is
// taken), with a failure logged under the widget's name and returned, as is a widget that is
// missing or takes no such value.
Outcome applyUserEdit(Host& host, const std::string& widget, const EditValue& value);

// A press of a control that runs `operation` (see OperationName), refused while the widget
// `gate` that locks the control refuses input; an empty `gate` locks nothing.
Outcome pressControl(Host& host, const std::string& gate, std::string_view operation,
                     const std::string& argument = {});

}  // namespace zr

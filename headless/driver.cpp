/*
 * Executes a script line by line, turning each command into calls on the host, its input or the
 * store and printing the answers as JSON lines. run filters the lines, execute picks a handler
 * from a table by first word and word count, and the handler does the work. Handlers report bad
 * input by throwing BadArgument, which run turns into exit code 2. The driver steps frames only in
 * runFrames, so a script needs a wait after input that frames are to pick up.
 */
#include "driver.hpp"

#include <algorithm>
#include <cmath>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <type_traits>
#include <variant>

#include "controller/control_v1.hpp"
#include "controller/fields.hpp"
#include "json_lines.hpp"
#include "platform/user_input.hpp"
#include "scenes/scenes.hpp"
#include "script_syntax.hpp"

namespace zr {

namespace {

using json_lines::json;
using script::BadArgument;
using script::number;
using script::rest;

// As an upper limit this is one no line can exceed, so it means no limit.
constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

[[noreturn]] void badLine(const std::string& line) {
  throw BadArgument("unknown command or bad argument: " + line);
}

// A field holding no value becomes JSON null; other types convert directly.
json fieldJson(const FieldValue& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else
          return x;
      },
      v);
}

// The text of a `set` line as the value that `widget` takes.
EditValue scriptValue(const std::string& name, const Widget& widget, const std::string& text) {
  // The widget's kind decides how the text is read, so "2" is a number for a slider, a whole
  // number for a dropdown and plain text for a label. Kinds without a value fall out of the switch
  // to the throw.
  switch (widget.kind()) {
    case WidgetKind::Slider:
      return number(text);
    case WidgetKind::Dropdown:
      return script::wholeNumber(text);
    case WidgetKind::Label:
    case WidgetKind::InputField:
      return text;
    case WidgetKind::Image:
    case WidgetKind::Button:
    case WidgetKind::Panel:
      break;
  }
  throw BadArgument(name + " has no value to set");
}

}  // namespace

// Both counts include the command word itself. Handlers index the words up to the lower count
// without checking, so lowering a minimum here means adding a check there.
const ScriptDriver::Verb ScriptDriver::kVerbs[] = {
    {"call", 2, kAny, &ScriptDriver::call},    {"set", 2, kAny, &ScriptDriver::set},
    {"press", 3, kAny, &ScriptDriver::press},  {"wait", 2, 2, &ScriptDriver::wait},
    {"pointer", 4, 5, &ScriptDriver::pointer}, {"tilt", 4, 4, &ScriptDriver::tilt},
    {"app", 2, 2, &ScriptDriver::app},         {"dump", 1, kAny, &ScriptDriver::dump},
    {"get", 2, kAny, &ScriptDriver::get},      {"store", 2, kAny, &ScriptDriver::store},
    {"log", 1, 1, &ScriptDriver::log},         {"scene", 1, 1, &ScriptDriver::scene},
};

// A rate of zero or below, or NaN, falls back to 60, which keeps the divisions by fps_ valid.
ScriptDriver::ScriptDriver(Host& host, Store& store, double fps, std::ostream& out)
    : host_(host), store_(store), fps_(fps > 0 ? fps : 60), out_(out) {
  host_.setFrameInterval(1 / fps_);
}

void ScriptDriver::runFrames(double seconds) {
  // The length is rounded to whole frames: at 60 fps, 0.5 s is 30 frames, 0.01 s rounds up to one
  // and 0.005 s down to none. Even a wait of no frames runs those already due.
  Clock& clock = host_.clock();
  // A wait lasts whole frames; within it, frames run when the host asks, the first at once.
  const double end = clock.now() + static_cast<double>(std::lround(seconds * fps_)) / fps_;
  while (!host_.quitRequested()) {
    const auto next = host_.nextFrame();
    const double now = clock.now();
    // Due frames are run before the end is tested, so one that falls exactly on the end still
    // belongs to this wait.
    if (next && *next <= now) {
      host_.step();
      continue;
    }
    if (now >= end) break;
    host_.sleepUntilNextFrame(end);
  }
}

void ScriptDriver::notice(const std::string& text) {
  json_lines::print(out_, json{{"notice", text}});
}

int ScriptDriver::run(std::istream& script, std::ostream& errors) {
  int number = 0;
  for (std::string line; !quit_ && std::getline(script, line);) {
    // Blank lines and comments are counted too, so that the number in an error matches the script.
    ++number;
    // Lets scripts with CRLF line ends run; otherwise the '\r' would cling to the last argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (script::isBlank(line) || script::isComment(line)) continue;
    try {
      execute(script::words(line), line);
    } catch (const BadArgument& e) {
      errors << "line " << number << ": " << e.what() << '\n';
      return 2;
    }
    // Flushing after each command lets a program that feeds the script through a pipe read one
    // answer before it sends the next line.
    out_.flush();
    // The app ended itself: the rest of the script has nothing to act on.
    if (host_.quitRequested() && !quit_) {
      // `app quit` has already shut the host down and set quit_, so the condition keeps shutdown
      // from running twice.
      host_.shutdown();
      quit_ = true;
    }
  }
  return 0;
}

void ScriptDriver::execute(const Words& words, const std::string& line) {
  // The word count is part of the match, so a known command with too few or too many words gets
  // the same error as an unknown one.
  const auto verb = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const Verb& v) {
    return v.name == words.front() && words.size() >= v.fewest && words.size() <= v.most;
  });
  if (verb == std::end(kVerbs)) badLine(line);
  (this->*verb->handler)(words, line);
}

void ScriptDriver::call(const Words& w, const std::string& line) {
  // The argument is cut from the whole line instead of taken from w[2], so it can be several words
  // long.
  json_lines::print(out_, json_lines::result("call", w[1], host_.call(w[1], rest(line, 2))));
}

void ScriptDriver::set(const Words& w, const std::string& line) {
  // With no scene loaded the lookup gives null, and the script sees the same error as for an
  // unknown name.
  const Widget* widget = host_.scene() ? host_.scene()->widgets().find(w[1]) : nullptr;
  if (!widget) throw BadArgument("no widget " + w[1]);
  const EditValue value = scriptValue(w[1], *widget, rest(line, 2));
  json_lines::print(out_, json_lines::result("set", w[1], applyUserEdit(host_, w[1], value)));
}

void ScriptDriver::press(const Words& w, const std::string& line) {
  json_lines::print(
      out_, json_lines::result("press", w[1], pressControl(host_, w[1], w[2], rest(line, 3))));
}

void ScriptDriver::wait(const Words& w, const std::string&) { runFrames(script::seconds(w[1])); }

// With five words the event goes to the widget named last; with four it only changes the shared
// input state. `exit` without a name therefore moves the pointer and does nothing else.
void ScriptDriver::pointer(const Words& w, const std::string& line) {
  const std::string& kind = w[1];
  if (kind != "down" && kind != "up" && kind != "exit") badLine(line);
  Input& input = host_.input();
  // The position is stored before any event is sent, so a handler that reads it finds the new one.
  input.pointerX = number(w[2]);
  input.pointerY = number(w[3]);
  if (w.size() == 5) {
    const PointerEvent event = kind == "down" ? PointerEvent::Down
                               : kind == "up" ? PointerEvent::Up
                                              : PointerEvent::Exit;
    host_.pointer(w[4], event);
  } else if (kind == "down") {
    input.pointerDown = true;
  } else if (kind == "up") {
    input.pointerUp = true;
  }
}

void ScriptDriver::tilt(const Words& w, const std::string&) {
  Input& input = host_.input();
  input.tiltX = number(w[1]);
  input.tiltY = number(w[2]);
  input.tiltZ = number(w[3]);
}

void ScriptDriver::app(const Words& w, const std::string& line) {
  const std::string& event = w[1];
  if (event == "pause" || event == "resume") {
    host_.pause(event == "pause");
  } else if (event == "focus" || event == "unfocus") {
    host_.focus(event == "focus");
  } else if (event == "quit") {
    host_.shutdown();
    // Ends the loop in run after this line, with exit code 0.
    quit_ = true;
  } else {
    badLine(line);
  }
}

void ScriptDriver::dump(const Words& w, const std::string&) {
  Scene* scene = host_.scene();
  // Without a scene nothing is printed, and this is no error even when widgets are named.
  if (!scene) return;
  if (w.size() == 1) {
    for (const Widget* widget : scene->widgets().all())
      json_lines::print(out_, json_lines::widget(widget->name(), *widget));
    return;
  }
  for (std::size_t i = 1; i < w.size(); ++i) {
    const Widget* widget = scene->widgets().find(w[i]);
    // Widgets named earlier on the line have been printed by the time an unknown one stops the
    // script.
    if (!widget) throw BadArgument("no widget " + w[i]);
    json_lines::print(out_, json_lines::widget(w[i], *widget));
  }
}

void ScriptDriver::get(const Words& w, const std::string&) {
  // The cast passes null through, so a missing scene, a missing component and one of another type
  // all end in the error below.
  auto* controller = dynamic_cast<control_v1*>(
      host_.scene() ? host_.scene()->component(kControllerName) : nullptr);
  if (!controller) throw BadArgument("the main screen is not loaded");
  for (std::size_t i = 1; i < w.size(); ++i) {
    auto v = readField(*controller, w[i]);
    if (!v) throw BadArgument("no field " + w[i]);
    json_lines::print(out_, json{{"field", w[i]}, {"value", fieldJson(*v)}});
  }
}

void ScriptDriver::store(const Words&, const std::string& line) {
  const std::string key = rest(line, 1);
  auto v = store_.find(key);
  // A key that is not found is an ordinary answer, printed with a null value, unlike an unknown
  // field in get.
  json_lines::print(out_, json{{"store", key}, {"value", v ? json(*v) : json(nullptr)}});
}

void ScriptDriver::log(const Words&, const std::string&) {
  for (const auto& entry : host_.log().take()) json_lines::print(out_, json{{"log", entry}});
}

void ScriptDriver::scene(const Words&, const std::string&) {
  json_lines::print(out_, json{{"scene", host_.sceneIndex()}});
}

}  // namespace zr

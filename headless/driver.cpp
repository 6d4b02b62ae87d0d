#include "driver.hpp"

#include <algorithm>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "controller/control_v1.hpp"
#include "controller/fields.hpp"
#include "scenes/scenes.hpp"
#include "script_syntax.hpp"

namespace zr {

namespace {

using json = nlohmann::ordered_json;

using script::BadArgument;
using script::number;
using script::rest;

json colourJson(const Colour& c) {
  Colour n = c.normalized();
  return json::array({n.r, n.g, n.b, n.a});
}

json describe(const std::string& name, Widget& w) {
  json j{{"widget", name}, {"kind", kindName(w.kind())}};
  if (auto* label = dynamic_cast<Label*>(&w)) {
    j["text"] = label->text();
    j["colour"] = colourJson(label->colour());
  } else if (auto* image = dynamic_cast<Image*>(&w)) {
    j["picture"] = image->picture();
  } else if (auto* button = dynamic_cast<Button*>(&w)) {
    j["picture"] = button->picture();
    j["interactable"] = button->interactable();
  } else if (auto* slider = dynamic_cast<Slider*>(&w)) {
    j["value"] = slider->value();
    j["enabled"] = slider->enabled();
  } else if (auto* dropdown = dynamic_cast<Dropdown*>(&w)) {
    j["item"] = dropdown->item();
  } else if (auto* input = dynamic_cast<InputField*>(&w)) {
    j["text"] = input->text();
    j["interactable"] = input->interactable();
  } else if (auto* panel = dynamic_cast<Panel*>(&w)) {
    j["shown"] = panel->shown();
  }
  return j;
}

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

// One JSON object a line; text that is not UTF-8 is replaced rather than fatal.
void printLine(std::ostream& out, const json& j) {
  out << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

json result(const char* verb, const std::string& subject, const std::optional<std::string>& error) {
  json j{{verb, subject}, {"ok", !error}};
  if (error) j["error"] = *error;
  return j;
}

}  // namespace

ScriptDriver::ScriptDriver(Host& host, Store& store, double fps, std::ostream& out)
    : host_(host), store_(store), fps_(fps > 0 ? fps : 60), out_(out) {
  host_.setFrameInterval(1 / fps_);
}

void ScriptDriver::runFrames(double seconds) {
  Clock& clock = host_.clock();
  // A wait lasts whole frames; within it, frames run when the host asks, the first at once.
  const double end = clock.now() + static_cast<double>(std::lround(seconds * fps_)) / fps_;
  while (!host_.quitRequested()) {
    const auto next = host_.nextFrame();
    const double now = clock.now();
    if (next && *next <= now) {
      host_.step();
      continue;
    }
    if (now >= end) break;
    host_.sleepUntilNextFrame(end);
  }
}

void ScriptDriver::notice(const std::string& text) { printLine(out_, json{{"notice", text}}); }

int ScriptDriver::run(std::istream& script, std::ostream& errors) {
  int number = 0;
  for (std::string line; !quit_ && std::getline(script, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (script::isBlank(line) || script::isComment(line)) continue;
    bool ok = false;
    try {
      ok = execute(script::words(line), line);
    } catch (const BadArgument& e) {
      errors << "line " << number << ": " << e.what() << '\n';
      return 2;
    }
    if (!ok) {
      errors << "line " << number << ": unknown command or bad argument: " << line << '\n';
      return 2;
    }
    out_.flush();
    // The app ended itself: the rest of the script has nothing to act on.
    if (host_.quitRequested() && !quit_) {
      host_.shutdown();
      quit_ = true;
    }
  }
  return 0;
}

bool ScriptDriver::execute(const std::vector<std::string>& w, const std::string& line) {
  const std::string& verb = w.front();
  auto print = [this](const json& j) { printLine(out_, j); };
  auto* controller = dynamic_cast<control_v1*>(
      host_.scene() ? host_.scene()->component(kControllerName) : nullptr);

  if (verb == "call" && w.size() >= 2) {
    const std::string& target = w[1];
    const auto dot = target.find('.');
    const std::string component =
        dot == std::string::npos ? kControllerName : target.substr(0, dot);
    const std::string op = dot == std::string::npos ? target : target.substr(dot + 1);
    print(result("call", target, host_.call(component, op, rest(line, 2))));
    return true;
  }
  if (verb == "set" && w.size() >= 2) {
    Widget* widget = host_.scene() ? host_.scene()->widgets().find(w[1]) : nullptr;
    if (!widget) throw BadArgument("no widget " + w[1]);
    const std::string value = rest(line, 2);
    std::function<void()> change;
    if (auto* slider = dynamic_cast<Slider*>(widget)) {
      if (!slider->enabled()) {
        print(result("set", w[1], w[1] + " is disabled"));
        return true;
      }
      const double v = number(value);
      change = [slider, v] { slider->setValue(v); };
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(widget)) {
      const int v = script::wholeNumber(value);
      change = [dropdown, v] { dropdown->setItem(v); };
    } else if (auto* input = dynamic_cast<InputField*>(widget)) {
      if (!input->interactable()) {
        print(result("set", w[1], w[1] + " takes no input now"));
        return true;
      }
      change = [input, value] { input->setText(value); };
    } else if (auto* label = dynamic_cast<Label*>(widget)) {
      change = [label, value] { label->setText(value); };
    } else {
      throw BadArgument(w[1] + " has no value to set");
    }
    print(result("set", w[1], host_.guarded(w[1], change)));
    return true;
  }
  if (verb == "wait" && w.size() == 2) {
    runFrames(script::seconds(w[1]));
    return true;
  }
  if (verb == "pointer" && (w.size() == 4 || w.size() == 5)) {
    const std::string& kind = w[1];
    if (kind != "down" && kind != "up" && kind != "exit") return false;
    Input& input = host_.input();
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
    return true;
  }
  if (verb == "tilt" && w.size() == 4) {
    Input& input = host_.input();
    input.tiltX = number(w[1]);
    input.tiltY = number(w[2]);
    input.tiltZ = number(w[3]);
    return true;
  }
  if (verb == "app" && w.size() == 2) {
    const std::string& event = w[1];
    if (event == "pause" || event == "resume") {
      host_.pause(event == "pause");
    } else if (event == "focus" || event == "unfocus") {
      host_.focus(event == "focus");
    } else if (event == "quit") {
      host_.shutdown();
      quit_ = true;
    } else {
      return false;
    }
    return true;
  }
  if (verb == "dump") {
    Scene* scene = host_.scene();
    if (!scene) return true;
    if (w.size() == 1) {
      for (Widget* widget : scene->widgets().all()) print(describe(widget->name(), *widget));
      return true;
    }
    for (std::size_t i = 1; i < w.size(); ++i) {
      Widget* widget = scene->widgets().find(w[i]);
      if (!widget) throw BadArgument("no widget " + w[i]);
      print(describe(w[i], *widget));
    }
    return true;
  }
  if (verb == "get" && w.size() >= 2) {
    if (!controller) throw BadArgument("the main screen is not loaded");
    for (std::size_t i = 1; i < w.size(); ++i) {
      auto v = readField(*controller, w[i]);
      if (!v) throw BadArgument("no field " + w[i]);
      print(json{{"field", w[i]}, {"value", fieldJson(*v)}});
    }
    return true;
  }
  if (verb == "store" && w.size() >= 2) {
    const std::string key = rest(line, 1);
    auto v = store_.find(key);
    print(json{{"store", key}, {"value", v ? json(*v) : json(nullptr)}});
    return true;
  }
  if (verb == "log" && w.size() == 1) {
    for (const auto& entry : host_.log().take()) print(json{{"log", entry}});
    return true;
  }
  if (verb == "scene" && w.size() == 1) {
    print(json{{"scene", host_.sceneIndex()}});
    return true;
  }
  return false;
}

}  // namespace zr

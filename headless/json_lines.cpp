/*
 * Builds ordered JSON objects from outcomes and widget states and writes each as one line. The
 * widget function converts its properties through value, and print serialises a finished object.
 */
#include "json_lines.hpp"

#include <ostream>
#include <type_traits>

#include "platform/widget_description.hpp"

namespace zr::json_lines {
namespace {

json value(const PropertyValue& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, PictureName>) {
          return x.name;
        } else if constexpr (std::is_same_v<T, Colour>) {
          const Colour n = x.normalized();
          return json::array({n.r, n.g, n.b, n.a});
        } else {
          return x;
        }
      },
      v);
}

}  // namespace

void print(std::ostream& out, const json& line) {
  // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped, so a
  // reader can split the output at '\n'.
  out << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

json result(const char* verb, const std::string& subject, const Outcome& outcome) {
  // An Outcome holds a value only on failure, so an empty one gives ok true and no error key.
  json j{{verb, subject}, {"ok", !outcome}};
  if (outcome) j["error"] = *outcome;
  return j;
}

json widget(const std::string& name, const Widget& widget) {
  json j{{"widget", name}, {"kind", kindName(widget.kind())}};
  // What a widget was made with stays out of the lines: scripts follow what changes.
  for (const WidgetProperty& property : describe(widget).state)
    j[property.key] = value(property.value);
  return j;
}

}  // namespace zr::json_lines

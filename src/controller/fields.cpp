/*
 * Reads controller fields by name, for callers that hold only text. The field lists expand into
 * one static table, built on first use, whose entries each fetch a member and pass it to a `value`
 * overload; the member's type picks the alternative returned. `readField` looks a name up there,
 * apart from linkState, which it works out on the spot, and `fieldNames` lists what can be asked.
 */
#include "controller/fields.hpp"

#include <functional>
#include <map>

#include "controller/control_v1.hpp"

namespace zr {

namespace {

FieldValue value(bool v) { return v; }
FieldValue value(int v) { return v; }
FieldValue value(const std::string& v) { return v; }
FieldValue value(const std::optional<std::string>& v) {
  return v ? FieldValue(*v) : FieldValue(std::monostate{});
}
template <class T>
FieldValue value(const std::shared_ptr<T>& v) {
  return static_cast<bool>(v);
}
FieldValue value(const std::thread& v) { return v.joinable(); }
FieldValue value(const LinkView& v) { return v.get(); }
template <class T>
FieldValue value(const Shared<T>& v) {
  // Unwraps, then picks an overload again: a shared text stays text, a shared pointer becomes a
  // flag. Overloads for built-in or std types must stand above this one to be found.
  return value(v.get());
}

using Reader = std::function<FieldValue(control_v1&)>;

const std::map<std::string, Reader>& readers() {
#define ZR_READER(name) {#name, [](control_v1& c) { return value(c.name); }},
#define ZR_ROW_READER(type, name, initial, gloss) ZR_READER(name)
#define ZR_VIEW_READER(name, property, gloss) ZR_READER(name)
  // clang-format off
  static const std::map<std::string, Reader> table{
      ZR_CLASS_WIDE_FIELDS(ZR_ROW_READER)
      ZR_LINK_FIELDS(ZR_ROW_READER)
      ZR_LINK_VIEWS(ZR_VIEW_READER)
      ZR_STATUS_FIELDS(ZR_ROW_READER)
      ZR_SEARCH_FIELDS(ZR_ROW_READER)
      ZR_CONTROLLER_FIELDS(ZR_ROW_READER)};
  // clang-format on
#undef ZR_VIEW_READER
#undef ZR_ROW_READER
#undef ZR_READER
  return table;
}

}  // namespace

std::optional<FieldValue> readField(control_v1& controller, const std::string& name) {
  if (name == "linkState") return std::string(linkStateName(controller.currentLinkState()));
  const auto& table = readers();
  auto it = table.find(name);
  // An unknown name gives an empty result, unlike a known field without a value, which gives
  // monostate.
  if (it == table.end()) return std::nullopt;
  return it->second(controller);
}

std::vector<std::string> fieldNames() {
  std::vector<std::string> names;
  for (const auto& [name, reader] : readers()) names.push_back(name);
  names.push_back("linkState");
  return names;
}

}  // namespace zr

#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zr {

class control_v1;

// A controller field as scripts and bug reports see it: none, a flag, a number or a text.
// Sockets, streams and threads show whether they are there.
using FieldValue = std::variant<std::monostate, bool, int, std::string>;

std::optional<FieldValue> readField(control_v1& controller, const std::string& name);
std::vector<std::string> fieldNames();

}  // namespace zr

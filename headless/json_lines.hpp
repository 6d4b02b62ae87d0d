#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/host.hpp"
#include "platform/widgets.hpp"

// How the headless driver writes what it is asked for: one JSON object a line.
namespace zr::json_lines {

using json = nlohmann::ordered_json;

// Text that is not UTF-8 is replaced rather than fatal.
void print(std::ostream& out, const json& line);
// {verb: subject, "ok": …, "error": …}: what came of a call, an edit or a press.
json result(const char* verb, const std::string& subject, const Outcome& outcome);
// A widget's state under the name it was asked for.
json widget(const std::string& name, const Widget& widget);

}  // namespace zr::json_lines

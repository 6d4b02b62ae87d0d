#pragma once

#include <string_view>

namespace zr {

// Parses decimal text such as "07" or " -3 "; throws std::invalid_argument for anything else,
// naming the text.
int parseDecimal(std::string_view text);

// "True" or "False", as the debug log writes booleans.
inline const char* logBool(bool value) { return value ? "True" : "False"; }

}  // namespace zr

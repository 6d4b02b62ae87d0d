#pragma once

#include <string_view>

namespace zr {

// Parses decimal text such as "07" or " -3 "; throws std::invalid_argument for anything else,
// naming the text.
int parseDecimal(std::string_view text);

}  // namespace zr

#pragma once

#include <optional>
#include <string_view>

namespace zr {

// Parses decimal text such as "07" or " -3 "; throws std::invalid_argument for anything else,
// naming the text.
int parseDecimal(std::string_view text);
// The same, with nothing for text that is no decimal integer.
std::optional<int> decimalValue(std::string_view text);

}  // namespace zr

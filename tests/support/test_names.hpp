#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace zr::testing {

// A parameterised test's name made from the text it tests: letters and digits stay, every other
// byte becomes _xHH, so the same text always gives the same name and ctest -R can find it.
inline std::string nameOf(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte)) {
      name.push_back(c);
    } else {
      char escaped[6];
      std::snprintf(escaped, sizeof escaped, "_x%02X", byte);
      name += escaped;
    }
  }
  return name;
}

}  // namespace zr::testing

/*
 * Turns decimal text into an int: the throwing parser wraps the optional one, which trims spaces
 * and needs the whole rest to be a number.
 */
#include "controller/parse.hpp"

#include <charconv>
#include <stdexcept>
#include <string>

namespace zr {

int parseDecimal(std::string_view text) {
  const std::optional<int> value = decimalValue(text);
  if (!value) throw std::invalid_argument("not a decimal integer: \"" + std::string(text) + "\"");
  return *value;
}

std::optional<int> decimalValue(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  // from_chars reads a leading minus but no plus.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // "12a" stops short of the end and a number beyond int reports an error, so neither gives a
  // value.
  if (t.empty() || error != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

}  // namespace zr

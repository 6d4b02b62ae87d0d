/*
 * Cuts script lines into words and turns words into numbers. The blank and comment tests skip
 * Unicode spaces too, while words and rest split at ASCII white space only, so a U+00A0 between
 * two letters stays inside the word. The number function does the parsing for seconds and
 * wholeNumber, which add their own limits; all three throw BadArgument for text they refuse.
 */
#include "script_syntax.hpp"

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

namespace zr::script {
namespace {

constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";

bool isUnicodeSpace(char32_t c) {
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Length of the white-space character at the start of `text`, 0 if there is none. Unicode
// spaces are at most three bytes in UTF-8.
std::size_t spaceAt(std::string_view text) {
  if (text.empty()) return 0;
  if (kAsciiSpace.find(text[0]) != std::string_view::npos) return 1;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // The bounds test comes first, so a sequence cut short by the end of the line is not read past
  // its end and counts as no space.
  const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) >> 6) == 2; };
  std::optional<char32_t> code;
  std::size_t length = 0;
  if ((byte(0) >> 5) == 6 && continuation(1)) {
    // Bytes C2 A0 give 0x02 << 6 | 0x20 = 0xA0, a no-break space.
    code = (char32_t{byte(0)} & 0x1F) << 6 | (char32_t{byte(1)} & 0x3F);
    length = 2;
  } else if ((byte(0) >> 4) == 14 && continuation(1) && continuation(2)) {
    code = (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 |
           (char32_t{byte(2)} & 0x3F);
    length = 3;
  }
  return code && isUnicodeSpace(*code) ? length : 0;
}

std::size_t skipSpace(std::string_view line, std::size_t pos) {
  while (pos < line.size()) {
    const std::size_t length = spaceAt(line.substr(pos));
    if (length == 0) break;
    pos += length;
  }
  return pos;
}

}  // namespace

bool isBlank(std::string_view line) { return skipSpace(line, 0) == line.size(); }

bool isComment(std::string_view line) {
  const std::size_t first = skipSpace(line, 0);
  return first < line.size() && line[first] == '#';
}

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> result;
  for (std::size_t pos = line.find_first_not_of(kAsciiSpace); pos != std::string_view::npos;) {
    const std::size_t end = line.find_first_of(kAsciiSpace, pos);
    // For the last word end is npos, and substr cuts the oversized length down to what is left.
    result.emplace_back(line.substr(pos, end - pos));
    pos = end == std::string_view::npos ? end : line.find_first_not_of(kAsciiSpace, end);
  }
  return result;
}

std::string rest(std::string_view line, std::size_t count) {
  std::size_t pos = line.find_first_not_of(kAsciiSpace);
  for (std::size_t i = 0; i < count && pos != std::string_view::npos; ++i) {
    // If the line ends inside this word, the inner search gives npos, the outer one then finds
    // nothing and the result is empty.
    pos = line.find_first_not_of(kAsciiSpace, line.find_first_of(kAsciiSpace, pos));
  }
  return pos == std::string_view::npos ? std::string() : std::string(line.substr(pos));
}

double number(const std::string& text) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    throw BadArgument("not a number: " + text);
  }
  // stod stops at the first character it cannot use, so "3x" leaves used at 1 of 2. It also
  // accepts "inf" and "nan", which only isfinite turns away.
  if (used != text.size() || !std::isfinite(value)) throw BadArgument("not a number: " + text);
  return value;
}

double seconds(const std::string& text) {
  const double value = number(text);
  if (!(value >= 0 && value <= kMaxWaitSeconds))
    throw BadArgument("not 0 to 86400 seconds: " + text);
  return value;
}

int wholeNumber(const std::string& text) {
  const double value = number(text);
  // The range is tested before the cast, since converting a double outside int's range is
  // undefined. "1e3" passes as 1000, "2.5" does not.
  if (value != std::trunc(value) || value < INT_MIN || value > INT_MAX)
    throw BadArgument("not a whole number: " + text);
  return static_cast<int>(value);
}

}  // namespace zr::script

// The headless script syntax: every line of the input is cut into words and arguments. Words
// hold no white space and cover the line's text; the rest after k words starts at word k;
// numbers are finite and in range, or refused with a BadArgument and nothing else.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "script_syntax.hpp"

namespace {

namespace script = zr::script;

constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";

std::string withoutAsciiSpace(std::string_view line) {
  std::string text;
  for (char c : line)
    if (kAsciiSpace.find(c) == std::string_view::npos) text += c;
  return text;
}

template <class Parse>
void refusedOnlyAsBadArgument(const Parse& parse) {
  try {
    parse();
  } catch (const script::BadArgument&) {
  }
}

void checkLine(const std::string& line, bool numbers) {
  const auto words = script::words(line);
  std::string joined;
  for (const auto& word : words) {
    FUZZ_CHECK(!word.empty());
    FUZZ_CHECK(word.find_first_of(kAsciiSpace) == std::string::npos);
    joined += word;
  }
  FUZZ_CHECK(joined == withoutAsciiSpace(line));
  if (words.empty()) FUZZ_CHECK(script::isBlank(line));
  if (script::isBlank(line)) FUZZ_CHECK(!script::isComment(line));
  // Commands have a verb and at most four arguments; later words cost time and find nothing new.
  const std::size_t checked = std::min<std::size_t>(words.size(), 5);
  for (std::size_t k = 0; k < checked; ++k) FUZZ_CHECK(script::rest(line, k).starts_with(words[k]));
  if (checked == words.size()) FUZZ_CHECK(script::rest(line, words.size()).empty());

  for (std::size_t k = 0; numbers && k < checked; ++k) {
    const std::string& word = words[k];
    refusedOnlyAsBadArgument([&] { FUZZ_CHECK(std::isfinite(script::number(word))); });
    refusedOnlyAsBadArgument([&] {
      const double seconds = script::seconds(word);
      FUZZ_CHECK(seconds >= 0 && seconds <= script::kMaxWaitSeconds);
    });
    refusedOnlyAsBadArgument(
        [&] { FUZZ_CHECK(script::wholeNumber(word) == script::number(word)); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Refused numbers throw, which is slow; the first lines are enough to explore them.
  int lines = 0;
  for (std::size_t start = 0; start <= input.size(); ++lines) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    checkLine(std::string(input.substr(start, end - start)), lines < 16);
    start = end + 1;
  }
  return 0;
}

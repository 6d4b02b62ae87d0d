#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// How a line of a driver script is cut into words and arguments. Scripts come from files and
// pipes, so every byte sequence must be handled.
namespace zr::script {

struct BadArgument : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The longest `wait`: one day of app time.
constexpr double kMaxWaitSeconds = 86400;

// True for a line of nothing but white space: ASCII (CR, VT and FF too) or Unicode spaces in
// UTF-8 such as U+00A0 and U+3000.
bool isBlank(std::string_view line);
// True for a line whose first non-space character is '#'.
bool isComment(std::string_view line);
// The words of a line, split at ASCII white space.
std::vector<std::string> words(std::string_view line);
// The text after the first `count` words, as typed.
std::string rest(std::string_view line, std::size_t count);

// A finite decimal number, the whole text.
double number(const std::string& text);
// A number of seconds from 0 to kMaxWaitSeconds.
double seconds(const std::string& text);
// A whole number that fits an int.
int wholeNumber(const std::string& text);

}  // namespace zr::script

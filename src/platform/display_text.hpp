#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zr {

// The most characters a screen lays out of one text. A damaged or hostile store can hold names of
// megabytes, and laying one out takes hundreds of megabytes; every real name, address, status
// line and message is far shorter.
inline constexpr std::size_t kMaxShownCharacters = 1024;

// How many bytes of `utf8` a screen shows: all of it up to kMaxShownCharacters, otherwise that
// many characters, cut at a character's boundary.
std::size_t shownBytes(std::string_view utf8);

// `utf8` as a screen shows it: beyond kMaxShownCharacters cut by shownBytes and ended with "…".
// For a copy kept only to be shown; whoever keeps the value keeps it whole.
std::string displayCopy(std::string_view utf8);

}  // namespace zr

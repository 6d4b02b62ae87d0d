#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

namespace zr::ui {

// The most characters a screen lays out of one text. A damaged or hostile store can hold names of
// megabytes, and laying one out takes hundreds of megabytes; every real name, address, status
// line and message is far shorter.
inline constexpr std::size_t kMaxShownCharacters = 1024;

// `utf8` as the screens show it: beyond kMaxShownCharacters cut at a character's boundary and
// ended with "…". The core and the store keep the whole text.
QString shownText(std::string_view utf8);

}  // namespace zr::ui

#pragma once

#include <QString>
#include <string_view>

#include "platform/display_text.hpp"

namespace zr::ui {

// `utf8` as the screens show it: beyond kMaxShownCharacters cut at a character's boundary and
// ended with "…". The core and the store keep the whole text.
QString shownText(std::string_view utf8);

}  // namespace zr::ui

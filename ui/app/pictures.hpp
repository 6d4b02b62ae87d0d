#pragma once

#include <QString>
#include <string>

namespace zr::ui {

// The image source of a picture the core names, or "" for a picture the app has no file for.
QString pictureSource(const std::string& picture);

}  // namespace zr::ui

#pragma once

#include <string>

namespace zr::ui {

// Picks Qt Quick's scene graph before the first window: the software backend where every OpenGL
// driver present renders in software (it draws the same pictures without the software GL
// driver's memory and threads); Qt's default otherwise. QT_QUICK_BACKEND set by the user wins.
// Returns a line saying what was chosen and why.
std::string chooseSceneGraphBackend();

}  // namespace zr::ui

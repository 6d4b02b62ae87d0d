#pragma once

#include <initializer_list>

namespace zr::ui {

// Presses keys as a keyboard does, through the X server's XTest extension: the window then gets
// the server's own key events, with every reading of a key the keymap gives, as a user's keys.
class XKeyboard {
 public:
  // Throws where there is no X display or it has no XTest.
  XKeyboard();
  ~XKeyboard();
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  // Presses and releases the key of `keysym` while the keys of `held` are down.
  void press(unsigned long keysym, std::initializer_list<unsigned long> held = {});
  // Gives the keyboard to `window`, as a window manager would.
  void focus(unsigned long window);

 private:
  void* display_;
};

}  // namespace zr::ui

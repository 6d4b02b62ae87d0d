/*
 * Holds one X connection from construction to destruction and types on it by turning keysyms into
 * keycodes and faking their down and up events. Each call ends with XSync, so the server has
 * processed its requests before the call returns.
 */
#include "x_keyboard.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace zr::ui {
namespace {

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

XKeyboard::XKeyboard() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("no X display to type on");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(asDisplay(display_), &event, &error, &major, &minor)) {
    // A destructor does not run for an object whose constructor throws, so the connection is
    // closed here.
    XCloseDisplay(asDisplay(display_));
    throw std::runtime_error("the X server has no XTest extension");
  }
}

XKeyboard::~XKeyboard() { XCloseDisplay(asDisplay(display_)); }

void XKeyboard::press(unsigned long keysym, std::initializer_list<unsigned long> held) {
  Display* display = asDisplay(display_);
  const auto key = [display](unsigned long sym, bool down) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code == 0) throw std::runtime_error("the keymap has no key for this keysym");
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
  };
  // Held keys go down first and come up last: Shift_L with Tab gives Shift down, Tab down, Tab up,
  // Shift up.
  for (unsigned long sym : held) key(sym, true);
  key(keysym, true);
  key(keysym, false);
  for (unsigned long sym : held) key(sym, false);
  XSync(display, False);
}

void XKeyboard::focus(unsigned long window) {
  XSetInputFocus(asDisplay(display_), window, RevertToParent, CurrentTime);
  XSync(asDisplay(display_), False);
}

}  // namespace zr::ui

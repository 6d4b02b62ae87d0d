/*
 * Keeps an X connection of its own, which the constructor opens or else throws, so the methods can
 * use display_ unchecked to inject their events.
 */
#include "x_test_pointer.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace zr::bench {

namespace {

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

XTestPointer::XTestPointer() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("no X display to click on");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(asDisplay(display_), &event, &error, &major, &minor)) {
    // A constructor that throws gets no destructor call, so the connection must be closed here.
    XCloseDisplay(asDisplay(display_));
    throw std::runtime_error("the X server has no XTest extension");
  }
}

XTestPointer::~XTestPointer() { XCloseDisplay(asDisplay(display_)); }

void XTestPointer::moveTo(int x, int y) {
  XTestFakeMotionEvent(asDisplay(display_), -1, x, y, CurrentTime);
  XSync(asDisplay(display_), False);
}

void XTestPointer::click() {
  XTestFakeButtonEvent(asDisplay(display_), Button1, True, CurrentTime);
  XTestFakeButtonEvent(asDisplay(display_), Button1, False, CurrentTime);
  // Only pushes the requests out; unlike moveTo, this does not wait for the server.
  XFlush(asDisplay(display_));
}

}  // namespace zr::bench

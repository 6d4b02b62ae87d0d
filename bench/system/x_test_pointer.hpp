#pragma once

namespace zr::bench {

// The pointer of the X server in $DISPLAY, moved and clicked through the XTest extension: the
// events reach a window as a user's would, through the server and the window's own connection.
class XTestPointer {
 public:
  // Throws std::runtime_error when there is no display or it lacks XTest.
  XTestPointer();
  ~XTestPointer();
  XTestPointer(const XTestPointer&) = delete;
  XTestPointer& operator=(const XTestPointer&) = delete;

  // Screen coordinates; returns once the server has the request.
  void moveTo(int x, int y);
  // The left button pressed and released where the pointer is.
  void click();

 private:
  // Xlib's Display, kept out of this header: its macros clash with Qt's names.
  void* display_;
};

}  // namespace zr::bench

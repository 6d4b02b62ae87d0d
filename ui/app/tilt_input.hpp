#pragma once

#include <QAccelerometer>
#include <QObject>

#include "platform/host.hpp"

class QWindow;

namespace zr::ui {

// The reading the tilt watchers poll: the accelerometer through Qt Sensors where the device has
// one, and on a desktop two held keys: Ctrl+Right tilts right, Ctrl+Left tilts left; letting go
// lays the device flat again (or back to the accelerometer's reading).
class TiltInput : public QObject {
  Q_OBJECT

 public:
  explicit TiltInput(Host& host, QObject* parent = nullptr);
  void watch(QWindow* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply();

  Host& host_;
  QAccelerometer accelerometer_;
  QWindow* window_ = nullptr;
  // -1 or 1 while a tilt key is held, else 0.
  int heldKey_ = 0;
};

}  // namespace zr::ui

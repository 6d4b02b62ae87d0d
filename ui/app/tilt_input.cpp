#include "tilt_input.hpp"

#include <QKeyEvent>
#include <QWindow>

namespace zr::ui {

namespace {

constexpr double kStandardGravity = 9.80665;

}  // namespace

TiltInput::TiltInput(Host& host, QObject* parent) : QObject(parent), host_(host) {
  connect(&accelerometer_, &QSensor::readingChanged, this, &TiltInput::apply);
  // Where there is no accelerometer, Qt's stand-in reports a device standing still; the keys
  // tilt there instead.
  if (accelerometer_.connectToBackend() && !accelerometer_.identifier().startsWith("dummy."))
    accelerometer_.start();
}

void TiltInput::watch(QWindow* window) {
  window_ = window;
  window->installEventFilter(this);
}

void TiltInput::apply() {
  Input& input = host_.input();
  const QAccelerometerReading* reading = accelerometer_.reading();
  if (heldKey_ != 0) {
    input.tiltX = heldKey_;
    input.tiltY = 0;
    input.tiltZ = 0;
  } else if (accelerometer_.isActive() && reading) {
    // Qt reports the push against gravity in m/s² (flat, face up: z = +9.8); the watchers read
    // gravity itself in g (flat, face up: z = -1).
    input.tiltX = -reading->x() / kStandardGravity;
    input.tiltY = -reading->y() / kStandardGravity;
    input.tiltZ = -reading->z() / kStandardGravity;
  } else {
    input.tiltX = input.tiltY = 0;
    input.tiltZ = -1;
  }
  // A changed reading runs a frame; this tells the driver to ask the host again.
  host_.wake();
}

bool TiltInput::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  if (watched != window_ || (!press && event->type() != QEvent::KeyRelease))
    return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const int side = key->key() == Qt::Key_Right ? 1 : key->key() == Qt::Key_Left ? -1 : 0;
  if (side == 0 || (press && !(key->modifiers() & Qt::ControlModifier)))
    return QObject::eventFilter(watched, event);
  if (!key->isAutoRepeat()) {
    if (press) heldKey_ = side;
    if (!press && heldKey_ == side) heldKey_ = 0;
    apply();
  }
  return true;
}

}  // namespace zr::ui

/*
 * Ties a press area's mouse signals directly to C++ slots, which read the area's properties by
 * name at each event and hand them to the scene bridge. Without a parent or a bridge, an event
 * does nothing.
 */
#include "press_relay.hpp"

#include <QMetaObject>
#include <QQmlEngine>
#include <QVariant>

#include "scene_bridge.hpp"

namespace zr::ui {

PressRelay::PressRelay(QObject* parent) : QObject(parent) {}

void PressRelay::componentComplete() {
  bridge_ = SceneBridge::of(qmlEngine(this));
  QObject* area = parent();
  if (!area) return;
  // The area is known only as a QObject, so signals are matched by their text at run time; the
  // slots drop the mouse event.
  connect(area, SIGNAL(pressed(QQuickMouseEvent*)), this, SLOT(down()));
  connect(area, SIGNAL(released(QQuickMouseEvent*)), this, SLOT(up()));
  connect(area, SIGNAL(canceled()), this, SLOT(cancel()));
  connect(area, SIGNAL(exited()), this, SLOT(exit()));
  connect(area, SIGNAL(clicked(QQuickMouseEvent*)), this, SLOT(activate()));
}

void PressRelay::activate() {
  QObject* area = parent();
  if (!area || !bridge_) return;
  // Runs before the reads below, so what its handler sets is used.
  QMetaObject::invokeMethod(area, "calling");
  const QString operation = read("operation");
  const QString gate = read("gate");
  // A gate decides the route even when the operation is empty.
  if (!gate.isEmpty())
    bridge_->press(gate, operation, read("argument"));
  else if (!operation.isEmpty())
    bridge_->call(operation, read("argument"));
  QMetaObject::invokeMethod(area, "activated");
  bridge_->settle();
}

void PressRelay::down() { forward("down"); }
void PressRelay::up() { forward("up"); }
void PressRelay::cancel() { forward("exit"); }

// Leaving the area counts only while it is held.
void PressRelay::exit() {
  if (parent() && parent()->property("pressed").toBool()) forward("exit");
}

void PressRelay::forward(const char* event) {
  const QString hold = read("hold");
  if (hold.isEmpty()) return;
  if (bridge_) bridge_->pointer(hold, QString::fromLatin1(event));
}

QString PressRelay::read(const char* property) const {
  return parent() ? parent()->property(property).toString() : QString();
}

}  // namespace zr::ui

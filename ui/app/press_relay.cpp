#include "press_relay.hpp"

#include <QMetaObject>
#include <QQmlEngine>
#include <QVariant>

#include "scene_bridge.hpp"

namespace zr::ui {

PressRelay::PressRelay(QObject* parent) : QObject(parent) {}

void PressRelay::componentComplete() {
  QObject* area = parent();
  if (!area) return;
  connect(area, SIGNAL(pressed(QQuickMouseEvent*)), this, SLOT(down()));
  connect(area, SIGNAL(released(QQuickMouseEvent*)), this, SLOT(up()));
  connect(area, SIGNAL(canceled()), this, SLOT(cancel()));
  connect(area, SIGNAL(exited()), this, SLOT(exit()));
  connect(area, SIGNAL(clicked(QQuickMouseEvent*)), this, SLOT(activate()));
}

void PressRelay::activate() {
  QObject* area = parent();
  SceneBridge* core = bridge();
  if (!area || !core) return;
  QMetaObject::invokeMethod(area, "calling");
  const QString operation = read("operation");
  const QString gate = read("gate");
  if (!gate.isEmpty())
    core->press(gate, operation, read("argument"));
  else if (!operation.isEmpty())
    core->call(operation, read("argument"));
  QMetaObject::invokeMethod(area, "activated");
  core->settle();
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
  if (SceneBridge* core = bridge()) core->pointer(hold, QString::fromLatin1(event));
}

SceneBridge* PressRelay::bridge() const { return SceneBridge::of(qmlEngine(this)); }

QString PressRelay::read(const char* property) const {
  return parent() ? parent()->property(property).toString() : QString();
}

}  // namespace zr::ui

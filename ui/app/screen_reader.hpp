#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

namespace zr::ui {

// Tells a screen reader about a message it would not speak by itself. Qt 6.4 has no live region,
// and a reader speaks a notification as it appears but not when its name changes: `announce`
// reports the item as having just appeared, so a reader speaks its name. It does so once the
// bindings that the call came from have settled, so the name is the new one.
class ScreenReader : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // Does nothing for an item the reader cannot see then (hidden, gone, or not on the
  // accessibility tree).
  Q_INVOKABLE void announce(QQuickItem* item);
};

}  // namespace zr::ui

/*
 * Posts each announcement to the object's event loop and looks at the item only when that call
 * runs, so one deleted or hidden in the meantime is dropped.
 */
#include "screen_reader.hpp"

#include <QAccessible>
#include <QPointer>

namespace zr::ui {

void ScreenReader::announce(QQuickItem* item) {
  QMetaObject::invokeMethod(
      this,
      [item = QPointer<QQuickItem>(item)] {
        if (!item || !item->isVisible()) return;
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(item);
        if (!shown || shown->state().invisible) return;
        QAccessibleEvent appeared(item, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&appeared);
      },
      Qt::QueuedConnection);
}

}  // namespace zr::ui

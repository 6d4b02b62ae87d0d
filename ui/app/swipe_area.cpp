#include "swipe_area.hpp"

#include <QMouseEvent>
#include <QQmlEngine>
#include <QTouchEvent>

#include "scene_bridge.hpp"

namespace zr::ui {

SwipeArea::SwipeArea(QQuickItem* parent) : QQuickItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptTouchEvents(true);
}

void SwipeArea::setComponent(const QString& component) {
  if (component == component_) return;
  component_ = component;
  emit componentChanged();
}

void SwipeArea::componentComplete() {
  QQuickItem::componentComplete();
  bridge_ = SceneBridge::of(qmlEngine(this));
}

// Ignored, so Qt goes on to offer the press to the items beneath, and this item sees nothing
// more of it.
void SwipeArea::mousePressEvent(QMouseEvent* event) {
  down();
  event->ignore();
}

// The second press of a double click has already been told; taking this would take the
// button's grab.
void SwipeArea::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }

void SwipeArea::touchEvent(QTouchEvent* event) {
  if (event->type() == QEvent::TouchBegin) down();
  event->ignore();
}

void SwipeArea::down() {
  if (bridge_) bridge_->pointer(component_, QStringLiteral("down"));
}

}  // namespace zr::ui

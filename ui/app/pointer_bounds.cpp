/*
 * Clips to the item's size grown by the margin.
 */
#include "pointer_bounds.hpp"

namespace zr::ui {

PointerBounds::PointerBounds(QQuickItem* parent) : QQuickItem(parent) { setClip(true); }

void PointerBounds::setMargin(qreal margin) {
  if (margin == margin_) return;
  margin_ = margin;
  emit marginChanged();
}

QRectF PointerBounds::clipRect() const {
  // A margin of 4 around 100x50 gives (-4, -4, 108, 58).
  return QRectF(-margin_, -margin_, width() + 2 * margin_, height() + 2 * margin_);
}

}  // namespace zr::ui

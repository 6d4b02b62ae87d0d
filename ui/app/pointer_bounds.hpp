#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>
#include <QRectF>

namespace zr::ui {

// A part of a screen that the pointer reaches only within its bounds and `margin` around them.
// Qt Quick looks for the items under a press or a release through every visible item unless one
// clips, so a screen of many controls costs every press a walk over all of them; this item clips
// at that edge, which lets the walk skip all it holds wherever else the pointer is. The margin
// must reach past everything drawn inside (a focus ring outside its control) for the screen to
// look the same as without it; the drawing takes it when the item is sized, so it is set with
// the item.
class PointerBounds : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged FINAL)

 public:
  explicit PointerBounds(QQuickItem* parent = nullptr);

  qreal margin() const { return margin_; }
  void setMargin(qreal margin);
  QRectF clipRect() const override;

 signals:
  void marginChanged();

 private:
  qreal margin_ = 0;
};

}  // namespace zr::ui

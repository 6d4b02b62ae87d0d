#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickItem>

#include "rounded_box.hpp"

namespace zr::ui {

// How a control shows that it is held and that it has the keyboard focus: a white wash over it
// while held, and a ring just outside it while focused, each a box with the control's corners.
// One item draws both from the pictures rounded boxes share, so the many controls of a screen
// keep no item for either while neither shows. Where those pictures cannot show them, two
// rounded boxes inside draw them.
class PressLook : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal corner READ corner WRITE setCorner NOTIFY lookChanged)
  Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY lookChanged)
  Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY lookChanged)
  Q_PROPERTY(QColor ring READ ring WRITE setRing NOTIFY lookChanged)
  Q_PROPERTY(int reach READ reach WRITE setReach NOTIFY lookChanged)

 public:
  explicit PressLook(QQuickItem* parent = nullptr);

  qreal corner() const { return corner_; }
  void setCorner(qreal corner);
  bool pressed() const { return pressed_; }
  void setPressed(bool pressed);
  bool focused() const { return focused_; }
  void setFocused(bool focused);
  QColor ring() const { return ring_; }
  void setRing(const QColor& ring);
  int reach() const { return reach_; }
  void setReach(int reach);

 signals:
  void lookChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void componentComplete() override;

 private:
  // The wash and the ring as rounded boxes: their bounds in this item and their looks.
  QRectF washBounds() const;
  QRectF ringBounds() const;
  BoxLook washLook() const;
  BoxLook ringLook() const;
  void restyle();
  template <typename T>
  void change(T& field, const T& value);

  qreal corner_ = 12;
  bool pressed_ = false;
  bool focused_ = false;
  QColor ring_ = Qt::transparent;
  int reach_ = 0;
  // Where the shared pictures cannot show the look: an item of two rounded boxes.
  QQuickItem* boxes_ = nullptr;
};

}  // namespace zr::ui

#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>
#include <QString>

namespace zr::ui {

class SceneBridge;

// Lies over the zone buttons: a press that begins here tells the core's swipe component, which
// reads the drag from the window's pointer; the press still reaches the buttons beneath. Made in
// C++ so that a press on a zone reaches its button without running script first.
class SwipeArea : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The core component told of each press.
  Q_PROPERTY(QString component READ component WRITE setComponent NOTIFY componentChanged FINAL)

 public:
  explicit SwipeArea(QQuickItem* parent = nullptr);

  QString component() const { return component_; }
  void setComponent(const QString& component);

 signals:
  void componentChanged();

 protected:
  void componentComplete() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void touchEvent(QTouchEvent* event) override;

 private:
  void down();

  QString component_;
  SceneBridge* bridge_ = nullptr;
};

}  // namespace zr::ui

#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickItem>

class QQuickWindow;
class QSGNinePatchNode;

namespace zr::ui {

// The look of a rounded box as a shared picture draws it: corner 0 where it shows nothing, -1
// where a picture cannot show it and a Rectangle must.
struct BoxLook {
  int corner = 0, edgeWidth = 0;
  QRgb fill = 0, edge = 0;
  auto operator<=>(const BoxLook&) const = default;
};
// Whether shared pictures draw boxes at all: on the software scene graph at a device pixel ratio
// of 1, where they show the same pixels as a Rectangle.
bool boxesShareCorners();
BoxLook boxLook(const QSizeF& size, qreal corner, const QColor& fill, const QColor& edge,
                int edgeWidth);
// The node that draws a box of `look` over `bounds` (its whole pixels from the top left), made
// or kept from `old`; `drawn` is the look `old` shows and becomes the one it shows now.
QSGNinePatchNode* boxNode(QQuickWindow* window, QSGNode* old, const BoxLook& look, BoxLook& drawn,
                          const QRectF& bounds);
// An item made from `qml` as a child of `owner`, in its context, for drawing where shared
// pictures cannot; its component is made once per engine and kept there under `name`. Null
// while `owner` has no engine yet.
QQuickItem* makeFallback(QQuickItem* owner, const char* name, const char* qml);

// A box with rounded corners and an optional edge, drawn as a Rectangle with that radius and
// border draws it. On Qt Quick's software scene graph such a Rectangle keeps a corner picture of
// its own, and with it the picture's painter; here every box of one look shares one picture,
// drawn the same way. Elsewhere, or where that picture cannot show the box, a Rectangle inside
// draws it.
class RoundedBox : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY fillChanged)
  Q_PROPERTY(QColor edge READ edge WRITE setEdge NOTIFY edgeChanged)
  Q_PROPERTY(int edgeWidth READ edgeWidth WRITE setEdgeWidth NOTIFY edgeWidthChanged)
  Q_PROPERTY(qreal corner READ corner WRITE setCorner NOTIFY cornerChanged)

 public:
  explicit RoundedBox(QQuickItem* parent = nullptr);

  QColor fill() const { return fill_; }
  void setFill(const QColor& fill);
  QColor edge() const { return edge_; }
  void setEdge(const QColor& edge);
  int edgeWidth() const { return edgeWidth_; }
  void setEdgeWidth(int width);
  qreal corner() const { return corner_; }
  void setCorner(qreal corner);

 signals:
  void fillChanged();
  void edgeChanged();
  void edgeWidthChanged();
  void cornerChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void componentComplete() override;

 private:
  void restyle();

  QColor fill_ = Qt::white;
  QColor edge_ = Qt::transparent;
  int edgeWidth_ = 0;
  qreal corner_ = 0;
  BoxLook drawn_;
  QQuickItem* rectangle_ = nullptr;
};

// A (2 corner + 1) pixels square image: the four corners as the software scene graph draws a
// box of that corner radius, and between them one row and one column as it fills the edges and
// the middle. No painter stays with it.
QImage drawCorners(int corner, int edgeWidth, const QColor& fill, const QColor& edge);

}  // namespace zr::ui

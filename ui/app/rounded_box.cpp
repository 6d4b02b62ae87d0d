/*
 * Draws rounded boxes from small pictures cached by look and stretched as nine patches, with a QML
 * Rectangle child taking over where a picture cannot match. Changes to a property or the size go
 * through restyle, which asks boxLook which of the two applies and shows or hides the Rectangle.
 * The paint pass asks boxLook again and builds or drops the node. Both must get the same answer,
 * or a box would be drawn twice or not at all.
 */
#include "rounded_box.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGNinePatchNode>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace zr::ui {

namespace {

constexpr const char* kRectangleComponent = "zoneRemoteBoxRectangle";
// Looks kept for reuse; past this many the oldest pictures are only kept by the boxes drawing
// them.
constexpr std::size_t kKeptLooks = 64;

}  // namespace

QQuickItem* makeFallback(QQuickItem* owner, const char* name, const char* qml) {
  QQmlEngine* engine = qmlEngine(owner);
  if (!engine) return nullptr;
  auto* component =
      engine->findChild<QQmlComponent*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  if (!component) {
    // Owned by the engine and named, so the search above finds it for the next owner.
    component = new QQmlComponent(engine, engine);
    component->setObjectName(QLatin1String(name));
    component->setData(qml, QUrl());
  }
  auto* item = qobject_cast<QQuickItem*>(component->create(qmlContext(owner)));
  if (!item) return nullptr;
  // The first parent deletes the item along with its owner; the second places it in the owner's
  // visual tree.
  item->setParent(owner);
  item->setParentItem(owner);
  return item;
}

bool boxesShareCorners() {
  return QQuickWindow::sceneGraphBackend() == QLatin1String("software") &&
         qGuiApp->devicePixelRatio() == 1.0;
}

RoundedBox::RoundedBox(QQuickItem* parent) : QQuickItem(parent) {}

void RoundedBox::setFill(const QColor& fill) {
  if (fill == fill_) return;
  fill_ = fill;
  restyle();
  emit fillChanged();
}

void RoundedBox::setEdge(const QColor& edge) {
  if (edge == edge_) return;
  edge_ = edge;
  restyle();
  emit edgeChanged();
}

void RoundedBox::setEdgeWidth(int width) {
  if (width == edgeWidth_) return;
  edgeWidth_ = width;
  restyle();
  emit edgeWidthChanged();
}

void RoundedBox::setCorner(qreal corner) {
  if (corner == corner_) return;
  corner_ = corner;
  restyle();
  emit cornerChanged();
}

void RoundedBox::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  // A look depends on the size but not the position, so a plain move needs no restyle.
  if (now.size() != before.size()) restyle();
}

void RoundedBox::componentComplete() {
  QQuickItem::componentComplete();
  // Qt Quick calls updatePaintNode only for items with this flag.
  setFlag(ItemHasContents);
  restyle();
}

BoxLook boxLook(const QSizeF& size, qreal corner, const QColor& fill, const QColor& edge,
                int edgeWidth) {
  // A Rectangle covers whole pixels and keeps its radius within half its shorter side.
  const int w = static_cast<int>(std::ceil(size.width()));
  const int h = static_cast<int>(std::ceil(size.height()));
  if (w <= 0 || h <= 0) return {};
  // Its border shows only with some colour and at least a pixel.
  const int pen = edge.alpha() == 0 ? 0 : edgeWidth;
  // A 40 by 20.3 box with corner 12 counts as 40 by 21, so the radius is 10.5 rounded down to 10.
  const int radius = static_cast<int>(std::floor(std::min(std::min(w, h) * 0.5, corner)));
  // An edge thicker than the radius would reach into the row and column that get stretched, so a
  // Rectangle draws it.
  if (!boxesShareCorners() || radius < 1 || pen > radius) return {.corner = -1};
  // Without an edge its colour is zeroed, so boxes that differ only in an unseen colour share one
  // picture.
  return {radius, pen, fill.rgba(), pen > 0 ? edge.rgba() : 0u};
}

QSGNinePatchNode* boxNode(QQuickWindow* window, QSGNode* old, const BoxLook& look, BoxLook& drawn,
                          const QRectF& bounds) {
  auto* node = static_cast<QSGNinePatchNode*>(old);
  // A new node has no texture yet. Resetting `drawn` to corner 0 makes it differ from any look
  // with a positive corner, which forces one to be set below.
  if (!node) {
    node = window->createNinePatchNode();
    drawn = {};
  }
  if (look != drawn) {
    static std::mutex mutex;
    static std::map<BoxLook, QImage> looks;
    QImage picture;
    {
      const std::lock_guard lock(mutex);
      auto& kept = looks[look];
      if (kept.isNull())
        kept = drawCorners(look.corner, look.edgeWidth, QColor::fromRgba(look.fill),
                           QColor::fromRgba(look.edge));
      // Copied before the map may be cleared, since clearing destroys what `kept` refers to. The
      // 65th look empties the whole map, and later looks are drawn afresh.
      picture = kept;
      if (looks.size() > kKeptLooks) looks.clear();
    }
    // The node takes the picture's pixmap and deletes the texture; the pixels stay shared.
    node->setTexture(window->createTextureFromImage(picture));
    drawn = look;
  }
  node->setBounds(
      QRectF(bounds.topLeft(), QSizeF(std::ceil(bounds.width()), std::ceil(bounds.height()))));
  node->setDevicePixelRatio(1);
  // With corner 10 the picture is 21 pixels across: 10 stay unscaled on each side and the single
  // middle one stretches.
  node->setPadding(look.corner, look.corner, look.corner, look.corner);
  node->update();
  return node;
}

void RoundedBox::restyle() {
  // Setters called during creation stop here; componentComplete then styles the box once with the
  // final values.
  if (!isComponentComplete()) return;
  const BoxLook look = boxLook(size(), corner_, fill_, edge_, edgeWidth_);
  // Needed on both paths: a box that switches to the Rectangle must also have its old node removed
  // in the next paint pass.
  update();
  if (look.corner >= 0) {
    if (rectangle_) rectangle_->setVisible(false);
    return;
  }
  if (!rectangle_) {
    rectangle_ = makeFallback(this, kRectangleComponent, "import QtQuick\nRectangle {}");
    if (!rectangle_) return;
    // Under whatever the box holds.
    if (const auto children = childItems(); children.first() != rectangle_)
      rectangle_->stackBefore(children.first());
  }
  rectangle_->setSize(size());
  rectangle_->setProperty("color", fill_);
  rectangle_->setProperty("radius", corner_);
  // The border is an object of its own, so its colour and width are set on that object.
  if (auto* border = rectangle_->property("border").value<QObject*>()) {
    border->setProperty("color", edge_);
    border->setProperty("width", edgeWidth_);
  }
  rectangle_->setVisible(true);
}

QSGNode* RoundedBox::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  const BoxLook look = boxLook(size(), corner_, fill_, edge_, edgeWidth_);
  // Covers both 0, nothing to show, and -1, where the Rectangle draws. `drawn_` is reset along
  // with the node it describes.
  if (look.corner <= 0) {
    delete old;
    drawn_ = {};
    return nullptr;
  }
  return boxNode(window(), old, look, drawn_, QRectF(QPointF(0, 0), size()));
}

QImage drawCorners(int corner, int edgeWidth, const QColor& fill, const QColor& edge) {
  const int pen = edge.alpha() == 0 ? 0 : edgeWidth;
  const int across = 2 * corner;
  // The corner picture: a circle of the edge colour, the fill's inside it.
  QImage circle(across, across, QImage::Format_ARGB32_Premultiplied);
  circle.fill(Qt::transparent);
  {
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source replaces pixels instead of blending, so a translucent fill does not let the edge disc
    // beneath show through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(Qt::NoPen);
    if (pen > 0) {
      painter.setBrush(edge);
      painter.drawRoundedRect(QRectF(0, 0, across, across), corner, corner);
    }
    if (corner > pen) {
      painter.setBrush(fill);
      // With corner 10 and pen 2 the inner square is 16 wide; Qt limits the radius to half of
      // that, 8, which gives a circle.
      painter.drawRoundedRect(
          QRectF(0, 0, across, across).marginsRemoved(QMarginsF(pen, pen, pen, pen)), corner,
          corner);
    }
  }
  // Quadrants of the circle at the corners; between them the edge within `pen` of the outside,
  // the fill elsewhere. Written pixel by pixel, so no painter stays with the image.
  const int side = across + 1;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  // The image stores premultiplied pixels and these are written to it raw, so they are converted
  // first.
  const QRgb edgePixel = pen > 0 ? qPremultiply(edge.rgba()) : 0;
  const QRgb fillPixel = qPremultiply(fill.rgba());
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < side; ++x) {
      if (x != corner && y != corner) {
        // Steps over the middle line: with corner 3, columns 0 to 2 map to themselves and 4 to 6
        // map to 3 to 5.
        row[x] = circle.pixel(x < corner ? x : x - 1, y < corner ? y : y - 1);
        continue;
      }
      // Distance to the nearest side: with corner 3 and pen 1, the middle row has the edge at x 0
      // and 6 and the fill between.
      const int fromOutside = std::min({x, y, across - x, across - y});
      row[x] = fromOutside < pen ? edgePixel : fillPixel;
    }
  }
  return image;
}

}  // namespace zr::ui

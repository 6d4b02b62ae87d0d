#include "press_look.hpp"

#include <QSGNinePatchNode>
#include <QSGOpacityNode>

namespace zr::ui {

namespace {

constexpr const char* kBoxesComponent = "zoneRemotePressLookBoxes";
// The wash's colour and strength over the control.
constexpr QRgb kWash = 0xffffffff;
constexpr qreal kWashOpacity = 0.14;

// The same look as two rounded boxes, for where the shared pictures cannot show it.
constexpr const char* kBoxes = R"(import QtQuick
import ZoneRemote
Item {
    property real corner
    property bool pressed
    property bool focused
    property color ring
    property int reach
    RoundedBox {
        anchors.fill: parent
        corner: parent.corner
        fill: "#ffffff"
        opacity: 0.14
        visible: parent.pressed
    }
    RoundedBox {
        anchors.fill: parent
        anchors.margins: -parent.reach
        corner: parent.corner + parent.reach
        fill: "transparent"
        edge: parent.ring
        edgeWidth: parent.reach
        visible: parent.focused
    }
})";

// The paint node: the wash under an opacity node, then the ring, each present while it shows.
class LookNode : public QSGNode {
 public:
  QSGOpacityNode* washOpacity = nullptr;
  QSGNinePatchNode* wash = nullptr;
  QSGNinePatchNode* ring = nullptr;
  BoxLook washDrawn, ringDrawn;
};

}  // namespace

PressLook::PressLook(QQuickItem* parent) : QQuickItem(parent) {}

template <typename T>
void PressLook::change(T& field, const T& value) {
  if (field == value) return;
  field = value;
  restyle();
  emit lookChanged();
}

void PressLook::setCorner(qreal corner) { change(corner_, corner); }
void PressLook::setPressed(bool pressed) { change(pressed_, pressed); }
void PressLook::setFocused(bool focused) { change(focused_, focused); }
void PressLook::setRing(const QColor& ring) { change(ring_, ring); }
void PressLook::setReach(int reach) { change(reach_, reach); }

void PressLook::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  if (now.size() != before.size()) restyle();
}

void PressLook::componentComplete() {
  QQuickItem::componentComplete();
  setFlag(ItemHasContents);
  restyle();
}

QRectF PressLook::washBounds() const { return QRectF(QPointF(0, 0), size()); }

QRectF PressLook::ringBounds() const {
  return washBounds().marginsAdded(QMarginsF(reach_, reach_, reach_, reach_));
}

BoxLook PressLook::washLook() const {
  return boxLook(washBounds().size(), corner_, QColor::fromRgba(kWash), Qt::transparent, 0);
}

BoxLook PressLook::ringLook() const {
  return boxLook(ringBounds().size(), corner_ + reach_, Qt::transparent, ring_, reach_);
}

void PressLook::restyle() {
  if (!isComponentComplete()) return;
  update();
  // A part too small for its corners needs the boxes only while it shows.
  const bool boxes = !boxesShareCorners() || (pressed_ && washLook().corner < 0) ||
                     (focused_ && ringLook().corner < 0);
  if (!boxes) {
    if (boxes_) boxes_->setVisible(false);
    return;
  }
  if (!boxes_) {
    boxes_ = makeFallback(this, kBoxesComponent, kBoxes);
    if (!boxes_) return;
  }
  boxes_->setSize(size());
  boxes_->setProperty("corner", corner_);
  boxes_->setProperty("pressed", pressed_);
  boxes_->setProperty("focused", focused_);
  boxes_->setProperty("ring", ring_);
  boxes_->setProperty("reach", reach_);
  boxes_->setVisible(true);
}

QSGNode* PressLook::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  const BoxLook wash = pressed_ ? washLook() : BoxLook{};
  const BoxLook ring = focused_ ? ringLook() : BoxLook{};
  const bool washes = wash.corner > 0, rings = ring.corner > 0;
  auto* node = static_cast<LookNode*>(old);
  if (boxes_ && boxes_->isVisible()) {
    delete node;
    return nullptr;
  }
  // A part that comes or goes makes the node anew: on the software scene graph a part added
  // under a node already drawn did not show.
  if (node && ((node->wash != nullptr) != washes || (node->ring != nullptr) != rings)) {
    delete node;
    node = nullptr;
  }
  if (!washes && !rings) return nullptr;
  if (!node) {
    node = new LookNode;
    if (washes) {
      node->washOpacity = new QSGOpacityNode;
      node->washOpacity->setOpacity(kWashOpacity);
      node->appendChildNode(node->washOpacity);
    }
  }
  if (washes) {
    QSGNinePatchNode* kept = node->wash;
    node->wash = boxNode(window(), kept, wash, node->washDrawn, washBounds());
    if (!kept) node->washOpacity->appendChildNode(node->wash);
  }
  if (rings) {
    QSGNinePatchNode* kept = node->ring;
    node->ring = boxNode(window(), kept, ring, node->ringDrawn, ringBounds());
    if (!kept) node->appendChildNode(node->ring);
  }
  return node;
}

}  // namespace zr::ui

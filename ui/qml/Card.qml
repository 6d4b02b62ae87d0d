import QtQuick
import ZoneRemote

RoundedBox {
    fill: Theme.card
    corner: 18
    edge: Theme.cardBorder
    edgeWidth: 1
}

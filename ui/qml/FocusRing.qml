import QtQuick
import ZoneRemote

// Shows where the keyboard is, just outside the control it rings.
RoundedBox {
    required property Item control
    property real cornerRadius: 12

    anchors.fill: parent
    anchors.margins: -3
    corner: cornerRadius + 3
    fill: "transparent"
    edge: Theme.focus
    edgeWidth: 3
    visible: control.activeFocus
}

import QtQuick
import ZoneRemote

// Shows where the keyboard is, just outside the control it rings.
RoundedBox {
    required property Item control
    property real cornerRadius: 12

    anchors.fill: parent
    anchors.margins: -Theme.ringReach
    corner: cornerRadius + Theme.ringReach
    fill: "transparent"
    edge: Theme.focus
    edgeWidth: Theme.ringReach
    visible: control.activeFocus
}

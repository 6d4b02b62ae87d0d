import QtQuick
import ZoneRemote

// Shows where the keyboard is, just outside the control it rings.
Rectangle {
    required property Item control
    property real cornerRadius: 12

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.color: Theme.focus
    border.width: 3
    visible: control.activeFocus
}

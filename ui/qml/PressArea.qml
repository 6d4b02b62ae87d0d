import QtQuick
import ZoneRemote

// Forwards a click to the core's operation of that name.
MouseArea {
    id: area
    required property string operation
    property bool interactable: true
    property real radius: 12

    objectName: operation
    enabled: interactable
    onClicked: Bridge.call(operation)

    Rectangle {
        anchors.fill: parent
        radius: area.radius
        color: "#ffffff"
        opacity: area.pressed ? 0.14 : 0
    }
}

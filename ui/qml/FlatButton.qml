import QtQuick
import ZoneRemote

// A plain button of the screen forwarding to an operation; `button` names a widget that gates it.
Rectangle {
    id: root
    required property string operation
    required property string text
    property string button: ""
    property string argument: ""
    property string accessibleName: text
    readonly property var gate: button === "" ? null : Bridge.widgets[button]
    readonly property bool interactable: gate ? gate.interactable : true

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 40
    radius: 12
    color: "#223140"
    border.color: Theme.cardBorder
    opacity: interactable ? 1 : 0.4

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 14
        font.bold: true
    }
    PressArea {
        anchors.fill: parent
        operation: root.operation
        argument: root.argument
        accessibleName: root.accessibleName
        interactable: root.interactable
    }
}

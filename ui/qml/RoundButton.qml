import QtQuick
import ZoneRemote

// Power and mute: a picture the core sets, and optionally a button widget that gates input. The
// button reads as checked while the core shows `checkedPicture`.
Item {
    id: root
    required property string image
    required property string operation
    required property string caption
    required property string checkedPicture
    property string button: ""
    readonly property var gate: button === "" ? null : Bridge.widgets[button]
    readonly property bool interactable: gate ? gate.interactable : true

    implicitWidth: 64
    implicitHeight: 82
    opacity: interactable ? 1 : 0.4

    WidgetImage {
        id: picture
        width: 64
        height: 64
        widget: root.image
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: picture.bottom
        anchors.topMargin: 3
        text: root.caption
        color: Theme.dim
        font.family: Theme.font
        font.pixelSize: 11
    }
    PressArea {
        anchors.fill: picture
        operation: root.operation
        accessibleName: root.caption
        interactable: root.interactable
        gate: root.button
        checkable: true
        checked: Names.shows(root.image, root.checkedPicture)
        radius: 32
    }
}

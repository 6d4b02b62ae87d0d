import QtQuick
import ZoneRemote

Item {
    id: root
    required property string widget
    required property string caption
    required property string operation
    readonly property var w: Bridge.widgets[widget]

    implicitWidth: 112
    implicitHeight: 44

    Image {
        objectName: root.widget
        anchors.fill: parent
        source: root.w ? root.w.picture : ""
        sourceSize.width: width
        sourceSize.height: height
    }
    Text {
        anchors.centerIn: parent
        text: root.caption
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 15
        font.bold: true
    }
    PressArea {
        anchors.fill: parent
        operation: root.operation
        interactable: root.w ? root.w.interactable : false
        radius: height / 2
    }
}

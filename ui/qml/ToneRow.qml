import QtQuick
import ZoneRemote

Item {
    id: row
    required property string widget
    required property string caption
    readonly property var w: Bridge.widgets[widget]

    width: parent ? parent.width : 0
    height: 56

    Caption {
        anchors.left: parent.left
        anchors.top: parent.top
        text: row.caption
    }
    Text {
        anchors.right: parent.right
        anchors.top: parent.top
        text: row.w ? Math.round(row.w.value) : ""
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 14
        font.bold: true
    }
    LevelSlider {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        widget: row.widget
    }
}

import QtQuick
import ZoneRemote

// Buttons 7 to 10 act on the whole unit. The core colours their labels but never names them.
Item {
    id: root
    required property int number
    required property string caption
    readonly property var label: Bridge.widgets["Text_b" + number]

    implicitWidth: 82
    implicitHeight: 56

    WidgetImage {
        anchors.fill: parent
        widget: "image_b" + root.number
    }
    Text {
        objectName: "Text_b" + root.number
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
        text: root.caption
        color: root.label ? root.label.colour : Theme.text
        font.family: Theme.font
        font.pixelSize: 12
        font.bold: true
    }
    PressArea {
        anchors.fill: parent
        operation: "b" + root.number + "_button"
        accessibleName: root.caption
        radius: 14
    }
}

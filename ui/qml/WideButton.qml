import QtQuick

// Buttons 7 to 10 act on the whole unit. The core colours their labels but never names them.
Item {
    id: root
    required property int number
    required property string caption
    readonly property var label: bridge.widgets["Text_b" + number]

    implicitWidth: 82
    implicitHeight: 56

    WidgetImage {
        anchors.fill: parent
        widget: "image_b" + root.number
        blank: "art/image_b" + root.number + "_off.svg"
    }
    Text {
        objectName: "Text_b" + root.number
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
        text: root.caption
        // The core colours these labels white or highlight green; black is only its starting value.
        color: !root.label || Qt.colorEqual(root.label.colour, "black") ? Theme.text : root.label.colour
        font.family: Theme.font
        font.pixelSize: 12
        font.bold: true
    }
    PressArea {
        anchors.fill: parent
        operation: "b" + root.number + "_button"
        radius: 14
    }
}

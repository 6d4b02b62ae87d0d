import QtQuick

// A zone button, or with zone 11 the header that names the selected zone.
Item {
    id: root
    required property int zone
    property int textSize: 17

    implicitWidth: 112
    implicitHeight: 68

    WidgetImage {
        anchors.fill: parent
        widget: "image_b" + root.zone
    }
    WidgetText {
        anchors.centerIn: parent
        width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        widget: "Text_b" + root.zone
        coreColour: true
        font.pixelSize: root.textSize
        font.bold: true
    }
    PressArea {
        anchors.fill: parent
        operation: "b" + root.zone + "_button"
        radius: 16
    }
}

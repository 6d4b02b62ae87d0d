import QtQuick

Card {
    implicitHeight: 150

    Caption {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: Theme.margin
        text: "VOLUME"
    }
    WidgetText {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: Theme.margin
        anchors.topMargin: 6
        widget: "VO_CK_TEXT"
        font.pixelSize: 40
        font.bold: true
    }
    WidgetImage {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 62
        width: parent.width - 2 * Theme.margin
        height: width * 24 / 340
        widget: "VO_CK_image_ALL"
    }
    LevelSlider {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        widget: "Slider1"
        accessibleName: "Volume"
    }
}

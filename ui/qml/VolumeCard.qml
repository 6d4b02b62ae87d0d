import QtQuick
import ZoneRemote

// The volume: its number, the level meter, and the slider below them, each in a row of its own.
Card {
    implicitHeight: column.implicitHeight + 2 * Theme.margin

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.margin
        spacing: 8

        Item {
            width: parent.width
            height: number.implicitHeight

            Caption {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "VOLUME"
            }
            WidgetText {
                id: number
                anchors.right: parent.right
                widget: "VO_CK_TEXT"
                spoken: "Volume level " + text
                font.pixelSize: 40
                font.bold: true
            }
        }
        WidgetImage {
            width: parent.width
            // The meter keeps its proportions but never grows taller than on a phone.
            height: Math.min(width * 24 / 340, 26)
            fillMode: Image.PreserveAspectFit
            widget: "VO_CK_image_ALL"
        }
        LevelSlider {
            width: parent.width
            widget: "Slider1"
            accessibleName: "Volume"
        }
    }
}

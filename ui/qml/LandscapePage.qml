import QtQuick
import ZoneRemote

// A landscape page: its title, the way back to the main screen by button or tilt with a
// blinking hint, the raw tilt reading, and the page's own content below.
Item {
    id: page
    required property string title
    default property alias content: body.data

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.margin
        height: 44

        FlatButton {
            id: back
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            operation: "手機翻轉.手機正向"
            text: "‹ Back"
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: page.title
            color: Theme.text
            font.family: Theme.font
            font.pixelSize: 22
            font.bold: true
        }
        ShownPanel {
            anchors.right: reading.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            panel: "tilt_back_hint"

            Text {
                text: "⟲ tilt left or Ctrl+Left to go back"
                color: Theme.accent
                font.family: Theme.font
                font.pixelSize: 13
            }
        }
        WidgetText {
            id: reading
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            widget: "tilt_text"
            color: Theme.dim
            font.pixelSize: 12
        }
    }
    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.margins: Theme.margin
    }
}

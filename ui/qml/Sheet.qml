import QtQuick
import ZoneRemote

// A panel widget of the core as a sheet over the screen; it shows while the panel is shown.
Item {
    id: sheet
    required property string panel
    required property string title
    // What the Close button calls.
    property string closeOperation: "Treble_Bass_FALSE"
    default property alias content: body.data
    readonly property var w: Bridge.widgets[panel]

    objectName: panel
    visible: w ? w.shown : false
    z: 10

    Rectangle {
        anchors.fill: parent
        color: "#000000"
        opacity: 0.6
        // Nothing behind the sheet takes input while it is open.
        MouseArea {
            anchors.fill: parent
        }
    }
    Card {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        height: header.height + body.implicitHeight + 44

        Item {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.margin
            height: 40

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.title
                color: Theme.text
                font.family: Theme.font
                font.pixelSize: 19
                font.bold: true
            }
            FlatButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                operation: sheet.closeOperation
                text: "Close"
            }
        }
        Column {
            id: body
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.margins: Theme.margin
            spacing: 12
        }
    }
}

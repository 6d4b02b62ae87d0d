import QtQuick

Item {
    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Zone Remote"
            color: Theme.text
            font.family: Theme.font
            font.pixelSize: 26
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Paused — back in a moment"
            color: Theme.dim
            font.family: Theme.font
            font.pixelSize: 15
        }
    }
}

import QtQuick

// Scenes that have no screen of their own yet.
Item {
    required property int scene

    Text {
        anchors.centerIn: parent
        text: scene < 0 ? "" : "Screen " + scene
        color: Theme.dim
        font.family: Theme.font
        font.pixelSize: 18
    }
}

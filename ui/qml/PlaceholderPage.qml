import QtQuick

// Scenes that have no screen of their own yet.
Item {
    id: page

    required property int scene

    Text {
        anchors.centerIn: parent
        text: page.scene < 0 ? "" : "Screen " + page.scene
        color: Theme.dim
        font.family: Theme.font
        font.pixelSize: 18
    }
}

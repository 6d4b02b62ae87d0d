import QtQuick
import ZoneRemote

// Shown while the app is paused; three dots take turns while it waits to go back.
Item {
    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Zone Remote"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: Theme.text
            font.family: Theme.font
            font.pixelSize: 26
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            // Reconnect comes through this page to a fresh main screen.
            text: ScreenState.reconnecting ? "Reconnecting…" : "Paused — back in a moment"
            Accessible.name: text
            color: Theme.dim
            font.family: Theme.font
            font.pixelSize: 15
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14

            Repeater {
                model: 3

                Item {
                    id: slot
                    required property int index

                    width: 18
                    height: 18

                    RoundedBox {
                        anchors.fill: parent
                        corner: 9
                        fill: Theme.cardBorder
                    }
                    ShownPanel {
                        panel: "取筷圖示" + (slot.index + 1)

                        RoundedBox {
                            width: 18
                            height: 18
                            corner: 9
                            fill: Theme.accent
                        }
                    }
                }
            }
        }
    }
}

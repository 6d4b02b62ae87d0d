import QtQuick
import ZoneRemote

// The companion apps, this phone's address, a fresh reconnect, and the landscape pages by
// button as well as by tilt.
Card {
    id: card
    implicitHeight: column.implicitHeight + 2 * Theme.margin

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.margin
        spacing: 12

        Caption {
            text: "MORE"
        }
        Grid {
            columns: 2
            columnSpacing: 10
            rowSpacing: 10

            FlatButton {
                width: (column.width - 10) / 2
                operation: "AllZones.open"
                text: "All zones list"
                accessibleName: "Every zone of this unit at a glance"
            }
            FlatButton {
                width: (column.width - 10) / 2
                operation: "APPCK"
                text: "Streaming app"
            }
            FlatButton {
                width: (column.width - 10) / 2
                operation: "呼叫安卓app"
                text: "Get the companion app"
            }
            FlatButton {
                width: (column.width - 10) / 2
                operation: "mobile_phone_ck_BT"
                text: "This phone"
            }
            FlatButton {
                width: (column.width - 10) / 2
                operation: "切換場景01"
                text: "Reconnect"
                onCalling: ScreenState.reconnecting = true
            }
            FlatButton {
                width: (column.width - 10) / 2
                operation: "手機翻轉.手機側翻"
                text: "Overview"
            }
            FlatButton {
                width: (column.width - 10) / 2
                operation: "切換場景2"
                text: "Shortcuts"
            }
        }
    }
}

import QtQuick

// The three saved connections: name and address as stored when the screen started, a button
// that connects to the stored address, and fields that keep a new name or address once typed.
Sheet {
    panel: "連線存取頁"
    title: "Saved connections"
    closeOperation: "連線存取.close"

    Repeater {
        model: 3

        Column {
            id: entry
            required property int index
            readonly property string number: "0" + (index + 1)

            width: parent.width
            spacing: 6

            Row {
                width: parent.width
                spacing: 10

                WidgetText {
                    width: (parent.width - connectButton.width - 20) * 0.5
                    height: Theme.target
                    widget: "name" + entry.number
                    text: Names.savedName(coreText, entry.index + 1)
                    font.bold: true
                }
                WidgetText {
                    width: (parent.width - connectButton.width - 20) * 0.5
                    height: Theme.target
                    widget: "IPname" + entry.number
                    text: Names.savedAddress(coreText)
                    color: Theme.dim
                }
                FlatButton {
                    id: connectButton
                    operation: "連線存取.Manual_connection_" + entry.number
                    text: "Connect"
                    accessibleName: "Connect to saved connection " + (entry.index + 1)
                }
            }
            Row {
                width: parent.width
                spacing: 10

                WidgetField {
                    width: (parent.width - 10) * 0.45
                    widget: "name_" + entry.number
                    placeholderText: "New name"
                    accessibleName: "New name of saved connection " + (entry.index + 1)
                    finished: "連線存取.modifyDATA_name" + entry.number
                }
                WidgetField {
                    width: (parent.width - 10) * 0.55
                    widget: "IPname_" + entry.number
                    placeholderText: "New address"
                    accessibleName: "New address of saved connection " + (entry.index + 1)
                    finished: "連線存取.modifyDATA_IPname" + entry.number
                }
            }
        }
    }
    Text {
        width: parent.width
        wrapMode: Text.WordWrap
        text: "A new name or address is kept when you finish typing it, and listed here from the next start."
        color: Theme.dim
        font.family: Theme.font
        font.pixelSize: 12
        Accessible.name: text
    }
    WidgetText {
        widget: "多重手動連線顯示"
        font.bold: true
    }
}

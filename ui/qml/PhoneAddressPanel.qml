import QtQuick

// This phone's own address, as the main screen found it at its start.
Sheet {
    panel: "P3mobileIP"
    title: "This phone"

    Row {
        spacing: 10

        Caption {
            anchors.verticalCenter: parent.verticalCenter
            text: "ADDRESS"
        }
        WidgetText {
            height: Theme.target
            widget: "mobileIP"
            font.pixelSize: 18
            font.bold: true
        }
    }
}

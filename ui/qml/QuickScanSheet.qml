import QtQuick
import ZoneRemote

// Every amplifier of the phone's network at once: how far the scan has come, the devices in
// address order with the names their units were given, a page at a time, a tap on one
// connecting to it.
Sheet {
    id: sheet
    panel: "quickScanSheet"
    title: "Every amplifier here"
    closeOperation: "QuickScan.close"

    readonly property string shownWidget: "quickScanShown"
    readonly property var shown: Bridge.widgets[shownWidget]

    Row {
        width: parent.width
        spacing: 12

        WidgetText {
            id: progress
            // "done / all": a bare count, told with what it counts.
            readonly property var counts: text.split(" / ")

            widget: "quickScanProgress"
            spoken: counts.length === 2 ? "Scanned " + counts[0] + " of " + counts[1] + " addresses" : text
            font.bold: true
        }
        WidgetText {
            id: status
            width: parent.width - progress.width - 12
            widget: "quickScanStatus"
            color: Theme.dim
            // Changes once at a scan's start and once at its end: a screen reader is told both.
            Accessible.role: Accessible.Notification
            onTextChanged: if (text !== "")
                ScreenReader.announce(status)
        }
    }
    // The rows of a page, all made at once. A list view would make and drop rows as it lays
    // them out and give its current row the focus within it, either of which takes the keyboard
    // off a row's control.
    Column {
        width: parent.width
        spacing: 8

        Repeater {
            model: sheet.shown ? parseInt(sheet.shown.text) : 0

            delegate: RoundedBox {
                id: row
                required property int index
                readonly property int number: index + 1

                objectName: "quickScanRow" + number
                width: parent.width
                height: Theme.target
                corner: 10
                fill: Theme.field
                edge: Theme.cardBorder
                edgeWidth: 1

                WidgetText {
                    id: address
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width * 0.5)
                    widget: "quickScanAddress" + row.number
                    Accessible.ignored: true
                }
                WidgetText {
                    id: names
                    anchors.left: address.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    widget: "quickScanNames" + row.number
                    color: Theme.dim
                    Accessible.ignored: true
                }
                PressArea {
                    anchors.fill: parent
                    operation: "QuickScan.connect"
                    argument: String(row.number)
                    accessibleName: "Connect to " + address.text + (names.text !== "" ? ", " + names.text : "")
                    radius: 10
                }
            }
        }
    }
    Row {
        spacing: 10
        visible: page.text !== ""

        FlatButton {
            operation: "QuickScan.previous"
            button: "quickScanPrevious"
            text: "‹"
            accessibleName: "Previous devices"
        }
        WidgetText {
            id: page
            // "first-last of all".
            readonly property var rows: text.split(/-| of /)

            height: Theme.target
            widget: "quickScanPage"
            spoken: rows.length === 3 ? "Devices " + rows[0] + " to " + rows[1] + " of " + rows[2] : text
            color: Theme.dim
        }
        FlatButton {
            operation: "QuickScan.next"
            button: "quickScanNext"
            text: "›"
            accessibleName: "Next devices"
        }
    }
    WidgetText {
        width: parent.width
        widget: "mobileIP1"
        color: Theme.dim
    }
    Row {
        spacing: 10

        FlatButton {
            operation: "QuickScan.cancel"
            button: "quickScanCancel"
            text: "Cancel"
        }
        FlatButton {
            operation: "QuickScan.scan"
            button: "quickScanButton"
            text: "Scan again"
        }
    }
}

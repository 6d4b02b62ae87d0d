import QtQuick
import ZoneRemote

// Every zone of the selected unit at a glance: name, on or off, mute, volume and source, read
// one zone at a time. A tap on a row selects its zone; its switch turns that zone on or off.
Sheet {
    id: sheet
    panel: "allZonesSheet"
    title: "All zones"
    closeOperation: "AllZones.close"

    readonly property string shownWidget: "allZonesShown"
    readonly property var shown: Bridge.widgets[shownWidget]

    Row {
        width: parent.width
        spacing: 12

        WidgetText {
            id: unitName
            widget: "allZonesUnit"
            font.bold: true
        }
        WidgetText {
            width: parent.width - unitName.width - 12
            widget: "allZonesStatus"
            color: Theme.dim
        }
    }
    Repeater {
        model: sheet.shown ? parseInt(sheet.shown.text) : 0

        RoundedBox {
            id: row
            required property int index
            readonly property int number: index + 1
            readonly property var powerLabel: Bridge.widgets["allZonesPower" + number]
            readonly property bool on: powerLabel ? powerLabel.text === "ON" : false

            objectName: "allZonesRow" + number
            width: parent ? parent.width : 0
            height: 64
            corner: 10
            fill: Theme.field
            edge: on ? Theme.accent : Theme.cardBorder
            edgeWidth: 1

            Column {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: powerSwitch.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                WidgetText {
                    id: name
                    width: parent.width
                    widget: "allZonesName" + row.number
                    font.bold: true
                    Accessible.ignored: true
                }
                Row {
                    spacing: 10

                    WidgetText {
                        id: volume
                        widget: "allZonesVolume" + row.number
                        color: Theme.dim
                        font.pixelSize: 13
                        Accessible.ignored: true
                    }
                    WidgetText {
                        id: source
                        widget: "allZonesSource" + row.number
                        color: Theme.dim
                        font.pixelSize: 13
                        Accessible.ignored: true
                    }
                    WidgetText {
                        id: mute
                        widget: "allZonesMute" + row.number
                        color: Theme.limit
                        font.pixelSize: 13
                        font.bold: true
                        Accessible.ignored: true
                    }
                }
            }
            PressArea {
                anchors.left: parent.left
                anchors.right: powerSwitch.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                operation: "AllZones.select"
                argument: String(row.number)
                accessibleName: "Select " + name.text + ", " + (row.powerLabel ? row.powerLabel.text : "")
                                + (volume.text !== "" ? ", volume " + volume.text : "")
                                + (source.text !== "" ? ", " + source.text : "")
                                + (mute.text !== "" ? ", muted" : "")
                radius: 10
            }
            FlatButton {
                id: powerSwitch
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 72
                operation: "AllZones.power"
                argument: String(row.number)
                button: "allZonesPowerButton" + row.number
                text: row.powerLabel ? row.powerLabel.text : ""
                accessibleName: "Power of " + name.text
                // A switch that reads as on or off; before an answer it says neither.
                checkable: row.powerLabel ? row.powerLabel.text === "ON" || row.powerLabel.text === "OFF" : false
                checked: row.on
            }
        }
    }
}

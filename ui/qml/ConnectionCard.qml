import QtQuick
import ZoneRemote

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
            text: "AMPLIFIER"
        }
        WidgetText {
            width: parent.width
            widget: "mobileIP1"
            font.pixelSize: 18
            font.bold: true
        }
        Row {
            spacing: 10

            Caption {
                anchors.verticalCenter: parent.verticalCenter
                text: "ZONES"
            }
            WidgetText {
                widget: "顯示6或4text"
                color: Theme.accent
                font.bold: true
            }
        }
        // The units' names, as the core keeps them for the connected amplifier, each with its
        // zone count. These rows and the slot rows are written out: a Repeater would load Qt's
        // delegate models for a fixed three.
        Row {
            id: unit1
            readonly property string widget: "m1_1"
            readonly property var name: Bridge.widgets[widget]
            readonly property string unitName: name ? name.text : ""

            width: parent.width
            spacing: 10

            Caption {
                objectName: unit1.widget
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(96, parent.width / 3)
                elide: Text.ElideRight
                text: unit1.unitName
            }
            ZonePicker {
                width: parent.width - parent.spacing - Math.min(96, parent.width / 3)
                widget: "zonepickS1"
                operation: "切換1"
                what: unit1.unitName
            }
        }
        Row {
            id: unit2
            readonly property string widget: "s1_1"
            readonly property var name: Bridge.widgets[widget]
            readonly property string unitName: name ? name.text : ""

            width: parent.width
            spacing: 10

            Caption {
                objectName: unit2.widget
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(96, parent.width / 3)
                elide: Text.ElideRight
                text: unit2.unitName
            }
            ZonePicker {
                width: parent.width - parent.spacing - Math.min(96, parent.width / 3)
                widget: "zonepickS2"
                operation: "切換2"
                what: unit2.unitName
            }
        }
        Row {
            id: unit3
            readonly property string widget: "s2_1"
            readonly property var name: Bridge.widgets[widget]
            readonly property string unitName: name ? name.text : ""

            width: parent.width
            spacing: 10

            Caption {
                objectName: unit3.widget
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(96, parent.width / 3)
                elide: Text.ElideRight
                text: unit3.unitName
            }
            ZonePicker {
                width: parent.width - parent.spacing - Math.min(96, parent.width / 3)
                widget: "zonepickS3"
                operation: "切換3"
                what: unit3.unitName
            }
        }
        Flow {
            width: parent.width
            spacing: 8

            Item {
                id: gear
                width: 40
                height: Theme.target

                readonly property var widgets: Bridge.widgets

                Image {
                    objectName: "齒輪停止動畫"
                    width: 40
                    source: "art/screen/gear.svg"
                    // Drawn once, at its shown size, as WidgetImage is.
                    sourceSize: Qt.size(width, height) // qmllint disable type
                    height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: 0.5
                    visible: gear.widgets["齒輪停止動畫"].shown
                }
                Image {
                    id: turningGear
                    objectName: "齒輪開始動畫"
                    width: 40
                    height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    source: "art/screen/gear.svg"
                    // Drawn once, at its shown size, as WidgetImage is.
                    sourceSize: Qt.size(width, height) // qmllint disable type
                    visible: gear.widgets["齒輪開始動畫"].shown

                    // An animator has no parent of its own: it must read the gear it turns.
                    RotationAnimator on rotation {
                        from: 0
                        to: 360
                        duration: 1600
                        loops: Animation.Infinite
                        running: turningGear.visible
                    }
                }
            }
            FlatButton {
                id: search
                operation: "啟動提示視窗"
                text: "Search"
            }
            FlatButton {
                id: slotNames
                operation: "OnButtonPressed01_slots.open"
                text: "Names"
                accessibleName: "Names of the result slots"
            }
            // Every amplifier of the network at once, on a sheet of its own.
            FlatButton {
                operation: "QuickScan.scan"
                button: "quickScanButton"
                text: "Scan all"
            }
        }
        SearchProgress {
            width: parent.width
            tellsTheEnd: true
        }
        SlotRow {
            width: parent.width
            slot: 1
        }
        SlotRow {
            width: parent.width
            slot: 2
        }
        SlotRow {
            width: parent.width
            slot: 3
        }
        Row {
            spacing: 10

            WidgetField {
                width: column.width - connect.width - 10
                widget: "手動連線輸入視窗"
                mirror: "Manually_Text"
                placeholderText: "Address, e.g. 127.0.0.1"
            }
            FlatButton {
                id: connect
                operation: "Manually"
                text: "Connect"
            }
        }
        FlatButton {
            operation: "連線存取.open"
            text: "Saved connections"
        }
    }
}

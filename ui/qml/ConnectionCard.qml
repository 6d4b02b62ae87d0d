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
        Row {
            spacing: 8

            Repeater {
                // The units' names, as the core keeps them for the connected amplifier.
                model: ["m1_1", "s1_1", "s2_1"]

                Column {
                    required property int index
                    required property string modelData
                    readonly property string picker: "zonepickS" + (index + 1)
                    readonly property var w: Bridge.widgets[picker]
                    readonly property var name: Bridge.widgets[modelData]
                    readonly property string unitName: name ? name.text : ""

                    spacing: 4

                    Caption {
                        objectName: parent.modelData
                        width: 102
                        elide: Text.ElideRight
                        text: parent.unitName
                    }
                    ZonePicker {
                        width: 102
                        widget: parent.picker
                        operation: "切換" + (parent.index + 1)
                        accessibleName: "Zones of " + parent.unitName
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: 44

            Item {
                id: gear
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter

                readonly property var widgets: Bridge.widgets

                Image {
                    objectName: "齒輪停止動畫"
                    anchors.fill: parent
                    source: "art/screen/gear.svg"
                    sourceSize.width: width
                    sourceSize.height: height
                    opacity: 0.5
                    visible: gear.widgets["齒輪停止動畫"].shown
                }
                Image {
                    id: turningGear
                    objectName: "齒輪開始動畫"
                    anchors.fill: parent
                    source: "art/screen/gear.svg"
                    sourceSize.width: width
                    sourceSize.height: height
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
                anchors.left: gear.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                operation: "啟動提示視窗"
                text: "Search"
            }
            FlatButton {
                id: slotNames
                anchors.left: search.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                operation: "OnButtonPressed01_slots.open"
                text: "Names"
            }
            // Every amplifier of the network at once, on a sheet of its own.
            FlatButton {
                anchors.left: slotNames.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                operation: "QuickScan.scan"
                button: "quickScanButton"
                text: "Scan all"
            }
        }
        WidgetText {
            width: parent.width
            widget: "載入中的IP顯示"
            color: Theme.dim
        }
        Repeater {
            model: 3

            SlotRow {
                required property int index

                // The Repeater puts its rows straight into the column.
                width: parent.width
                slot: index + 1
            }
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

import QtQuick

// Scene 1: what the app remembers, as the settings store holds it.
LandscapePage {
    title: "Overview"
    contentHeight: cards.tallest

    Row {
        id: cards
        readonly property real tallest: Math.max(device.implicitHeight, remembered.implicitHeight) + 2 * Theme.margin

        width: parent.width
        height: Math.max(parent.height, tallest)
        spacing: 12

        Card {
            width: (parent.width - 12) / 2
            height: parent.height

            Column {
                id: device
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Theme.margin
                spacing: 6

                Caption {
                    text: "DEVICE"
                }
                WidgetText {
                    width: parent.width
                    widget: "overview_device"
                    font.pixelSize: 18
                    font.bold: true
                }
                Repeater {
                    model: 3

                    Column {
                        id: unitRow
                        required property int index
                        readonly property string unit: "overview_unit" + (index + 1)

                        width: parent.width
                        spacing: 2

                        Row {
                            spacing: 10

                            WidgetText {
                                widget: unitRow.unit
                                color: Theme.accent
                                font.bold: true
                            }
                            WidgetText {
                                widget: unitRow.unit + "_zones"
                                color: Theme.dim
                                font.pixelSize: 12
                            }
                            WidgetText {
                                widget: unitRow.unit + "_party"
                                color: Theme.dim
                                font.pixelSize: 12
                            }
                        }
                        WidgetText {
                            width: parent.width
                            widget: unitRow.unit + "_names"
                            font.pixelSize: 12
                        }
                    }
                }
                Caption {
                    text: "SOURCES"
                }
                WidgetText {
                    width: parent.width
                    widget: "overview_sources"
                    font.pixelSize: 12
                }
            }
        }
        Card {
            width: (parent.width - 12) / 2
            height: parent.height

            Column {
                id: remembered
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Theme.margin
                spacing: 8

                Caption {
                    text: "SEARCH RESULTS"
                }
                Repeater {
                    model: 3

                    Row {
                        required property int index
                        readonly property string slot: "overview_slot" + (index + 1)

                        spacing: 10

                        WidgetText {
                            width: (parent.parent.width - 10) * 0.45
                            widget: parent.slot
                            text: Names.slotAddress(coreText)
                        }
                        WidgetText {
                            width: (parent.parent.width - 10) * 0.55
                            widget: parent.slot + "_name"
                            text: Names.slotName(coreText)
                            color: Theme.dim
                        }
                    }
                }
                Caption {
                    text: "SAVED CONNECTIONS"
                }
                Repeater {
                    model: 3

                    Row {
                        required property int index
                        readonly property string saved: "overview_saved" + (index + 1)

                        spacing: 10

                        WidgetText {
                            width: (parent.parent.width - 10) * 0.45
                            widget: parent.saved
                            text: Names.savedName(coreText, parent.index + 1)
                        }
                        WidgetText {
                            width: (parent.parent.width - 10) * 0.55
                            widget: parent.saved + "_address"
                            text: Names.savedAddress(coreText)
                            color: Theme.dim
                        }
                    }
                }
                Row {
                    spacing: 10

                    Caption {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "THIS PHONE"
                    }
                    WidgetText {
                        widget: "overview_phone"
                    }
                }
            }
        }
    }
}

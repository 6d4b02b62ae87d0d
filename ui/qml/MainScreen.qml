import QtQuick

// The main screen: the selected unit and zone, their controls, and the link to the amplifier.
Item {
    id: screen

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 2 * Theme.margin
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: Theme.margin
            y: 12
            width: screen.width - 2 * Theme.margin
            spacing: 14

            Row {
                spacing: 11

                UnitButton {
                    widget: "masterbutton01"
                    caption: "MASTER"
                    operation: "MASTER_machine"
                }
                UnitButton {
                    widget: "masterbutton02"
                    caption: "SLAVE 1"
                    operation: "SLAVE1_machine"
                }
                UnitButton {
                    widget: "masterbutton03"
                    caption: "SLAVE 2"
                    operation: "SLAVE2_machine"
                }
            }
            Item {
                width: parent.width
                height: 82

                RoundButton {
                    anchors.left: parent.left
                    image: "POWER_BUTTON_Image"
                    operation: "POWER_BUTTON"
                    caption: "POWER"
                }
                ZoneButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 2 * 64 - 24
                    height: 64
                    zone: 11
                    textSize: 21
                }
                RoundButton {
                    anchors.right: parent.right
                    image: "Mute_BUTTON_Image"
                    operation: "Mute_control"
                    button: "TT_MUTE_button"
                    caption: "MUTE"
                }
            }
            Grid {
                columns: 3
                columnSpacing: 11
                rowSpacing: 10

                ZoneButton {
                    zone: 1
                }
                ZoneButton {
                    zone: 2
                }
                ZoneButton {
                    zone: 3
                }
                ZoneButton {
                    zone: 4
                }
                ShownPanel {
                    panel: "切換機器要關閉選項1"

                    ZoneButton {
                        zone: 5
                    }
                }
                ShownPanel {
                    panel: "切換機器要關閉選項2"

                    ZoneButton {
                        zone: 6
                    }
                }
            }
            Row {
                spacing: 10

                WideButton {
                    number: 7
                    caption: "ALL ZONES"
                }
                WideButton {
                    number: 8
                    caption: "ALL ON"
                }
                WideButton {
                    number: 9
                    caption: "ALL OFF"
                }
                WideButton {
                    number: 10
                    caption: "PARTY"
                }
            }
            VolumeCard {
                width: parent.width
            }
            Row {
                spacing: 10

                FlatButton {
                    width: (content.width - 10) / 2
                    height: 56
                    operation: "Treble_Bass_TRUE"
                    button: "TT_Balance"
                    text: "Tone"
                }
                FlatButton {
                    width: (content.width - 10) / 2
                    height: 56
                    operation: "Treble1_Bass_TRUE"
                    button: "TT_Source"
                    text: "Source"
                }
            }
            ConnectionCard {
                width: parent.width
            }
        }
    }
    TonePanel {
        anchors.fill: parent
    }
    SourcePanel {
        anchors.fill: parent
    }
    RenamePanel {
        anchors.fill: parent
    }
}

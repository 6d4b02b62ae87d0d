import QtQuick

Sheet {
    panel: "p2"
    title: "Source"

    Grid {
        columns: 3
        spacing: 10

        Repeater {
            model: 6

            Item {
                required property int index
                readonly property int source: index + 1

                width: 106
                height: 56

                WidgetImage {
                    anchors.fill: parent
                    widget: "image_CH" + parent.source
                }
                WidgetText {
                    anchors.centerIn: parent
                    width: parent.width - 12
                    horizontalAlignment: Text.AlignHCenter
                    widget: "source" + parent.source
                    font.bold: true
                }
                PressArea {
                    anchors.fill: parent
                    operation: "source" + parent.source + "_1_CK"
                    accessibleName: "Source " + parent.source
                }
            }
        }
    }
    Row {
        spacing: 8

        Caption {
            text: "NOW PLAYING"
            anchors.verticalCenter: parent.verticalCenter
        }
        WidgetText {
            widget: "CH_text"
            color: Theme.accent
            font.bold: true
        }
        WidgetText {
            widget: "CH_text1"
            width: 200
        }
    }
    Caption {
        text: "SOURCE NAMES"
    }
    Grid {
        columns: 2
        columnSpacing: 10
        rowSpacing: 8

        Repeater {
            model: 6

            WidgetField {
                required property int index

                width: 161
                widget: "mainInputField_" + (index + 1)
                finished: "source" + (index + 1) + "_CK"
                placeholderText: "Source " + (index + 1)
            }
        }
    }
}

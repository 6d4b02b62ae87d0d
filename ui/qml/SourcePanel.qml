import QtQuick

Sheet {
    panel: "p2"
    title: "Source"

    Grid {
        width: parent.width
        columns: 3
        spacing: 10

        Repeater {
            model: 6

            Item {
                id: choice
                required property int index
                readonly property int source: index + 1
                readonly property string given: Names.sourceName(Names.text("source" + source))

                width: (parent.width - 20) / 3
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
                    Accessible.ignored: true
                }
                PressArea {
                    anchors.fill: parent
                    operation: "source" + choice.source + "_1_CK"
                    accessibleName: "Source " + choice.source + (choice.given !== "" ? ", " + choice.given : "")
                    checkable: true
                    checked: Names.shows("image_CH" + choice.source, "CH_true")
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
            width: parent.parent.width - 160
        }
    }
    Caption {
        text: "SOURCE NAMES"
    }
    Grid {
        width: parent.width
        columns: 2
        columnSpacing: 10
        rowSpacing: 8

        Repeater {
            model: 6

            WidgetField {
                required property int index

                width: (parent.width - 10) / 2
                widget: "mainInputField_" + (index + 1)
                finished: "source" + (index + 1) + "_CK"
                placeholderText: "Source " + (index + 1)
                accessibleName: "Name of source " + (index + 1)
            }
        }
    }
}

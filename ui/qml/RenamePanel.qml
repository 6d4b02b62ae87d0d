import QtQuick

Sheet {
    panel: "p3"
    title: "Zone names"

    Repeater {
        model: 6

        Row {
            required property int index
            readonly property int row: index + 1

            spacing: 10

            WidgetText {
                width: 86
                height: 40
                widget: "Text_b" + parent.row + "_3"
                color: Theme.dim
            }
            WidgetField {
                width: 170
                widget: "Text_b" + parent.row + "_2"
                placeholderText: "New name"
            }
            FlatButton {
                operation: "min_bt_" + parent.row
                text: "Save"
            }
        }
    }
}

import QtQuick

Sheet {
    panel: "p3"
    title: "Zone names"

    Repeater {
        model: 6

        NameRow {
            required property int index
            readonly property int row: index + 1

            current: "Text_b" + row + "_3"
            field: "Text_b" + row + "_2"
            save: "min_bt_" + row
            what: "zone " + row
        }
    }
}

import QtQuick

// Names of the three result slots, each kept for the address the slot holds.
Sheet {
    panel: "連線名稱面板"
    title: "Slot names"
    closeOperation: "修改名稱.close"

    Repeater {
        model: 3

        Column {
            id: slot
            required property int index
            readonly property int number: index + 1

            width: parent.width
            spacing: 4

            WidgetText {
                width: parent.width
                widget: "toggle_button_IP" + slot.number + "_ck_Text"
                text: Names.slotAddress(coreText)
                color: Theme.dim
                font.pixelSize: 12
            }
            NameRow {
                current: "IP" + slot.number + "_NAME_text"
                field: "IP" + slot.number + "_NAME_write_text"
                save: "修改名稱.IP_NAME" + slot.number
                what: "slot " + slot.number
            }
        }
    }
}

import QtQuick

// Names of the connected amplifier, its place and its three units.
Sheet {
    panel: "機器名稱面板"
    title: "Amplifier names"
    closeOperation: "修改名稱.close"

    NameRow {
        current: "設備名稱"
        field: "設備名稱_write_text"
        save: "修改名稱2.修正名稱"
        what: "the amplifier"
    }
    NameRow {
        current: "設備位置"
        field: "設備位置_write_text"
        save: "修改名稱3.修正名稱"
        what: "the amplifier's place"
    }
    Repeater {
        model: ["m1_1", "s1_1", "s2_1"]

        NameRow {
            required property int index
            required property string modelData

            current: modelData
            field: "目標名稱0" + (index + 1)
            save: "修改名稱.更新IP名稱"
            argument: String(index + 1)
            what: "unit " + (index + 1)
        }
    }
}

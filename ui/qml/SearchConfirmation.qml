import QtQuick

// Before a search: what it does, then it runs here, with the first address it finds.
Sheet {
    panel: "自動搜尋確認頁"
    title: "Search this network"
    closeOperation: "關閉提示視窗"

    Text {
        width: parent.width
        wrapMode: Text.WordWrap
        text: "Zone Remote asks every address of this phone's network for an amplifier on port 8080 and offers up to three it finds."
        color: Theme.dim
        font.family: Theme.font
        font.pixelSize: 14
        Accessible.name: text
    }
    SearchProgress {
        width: parent.width
    }
    Row {
        spacing: 10

        Caption {
            anchors.verticalCenter: parent.verticalCenter
            text: "FOUND"
        }
        WidgetText {
            height: Theme.target
            widget: "IP_000"
            font.bold: true
        }
    }
    FlatButton {
        operation: "自動連線"
        button: "自動連線連線按鈕"
        text: "Start the search"
    }
}

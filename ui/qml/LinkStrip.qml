import QtQuick
import ZoneRemote

// What the link to the amplifier is doing, always at the top of the main screen: connected,
// connecting, no answer, lost with the time to the next try and Try now, or not connected with
// the ways to find one. A screen reader reads the text whenever it changes.
Card {
    id: strip

    readonly property var widgets: Bridge.widgets
    readonly property var choices: widgets["linkChoices"]
    readonly property var state: widgets["linkState"]
    readonly property bool up: state ? state.text === "up" : false

    objectName: "linkStrip"
    implicitHeight: column.implicitHeight + 2 * 10
    edge: up ? Theme.accent : Theme.limit
    // Qt 6.4 offers no live-region property: a text whose name changes is announced by the
    // screen reader as the accessible name of a status text.
    Accessible.role: Accessible.StaticText
    Accessible.name: text.text

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(text.implicitHeight, tryNow.visible ? tryNow.height : 0)

            WidgetText {
                id: text
                anchors.left: parent.left
                anchors.right: tryNow.visible ? tryNow.left : parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                objectName: "linkStripText"
                widget: "linkStrip"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                font.bold: true
                // The strip itself is what is read.
                Accessible.ignored: true
            }
            FlatButton {
                id: tryNow
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: interactable
                operation: "linkTryNow"
                button: "linkTryNowButton"
                text: "Try now"
            }
        }
        // Not connected: the ways to an amplifier, one tap away. Made only while they are shown.
        Loader {
            width: parent.width
            active: strip.choices ? strip.choices.shown : false
            visible: active
            sourceComponent: Column {
                id: choiceColumn
                spacing: 8

                Row {
                    spacing: 8

                    FlatButton {
                        operation: "啟動提示視窗"
                        text: "Search"
                    }
                    FlatButton {
                        operation: "QuickScan.scan"
                        button: "quickScanButton"
                        text: "Scan all"
                    }
                }
                Row {
                    spacing: 8

                    WidgetField {
                        objectName: "linkStripAddress"
                        width: choiceColumn.width - connect.width - 8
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
            }
        }
    }
}

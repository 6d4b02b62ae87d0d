import QtQuick
import "items.js" as Items
import ZoneRemote

// What the link to the amplifier is doing, always at the top of the main screen: connected,
// connecting, no answer, lost with the time to the next try and Try now, or not connected with
// the ways to find one. A screen reader reads it where it comes to it, and is told when the link
// comes up, is lost or gets no answer.
Card {
    id: strip

    readonly property var widgets: Bridge.widgets
    readonly property var choices: widgets["linkChoices"]
    readonly property var state: widgets["linkState"]
    readonly property string kind: state ? state.text : ""
    readonly property bool up: kind === "up"
    // The link as a screen reader is told of it. Waiting to try again counts as lost, and a
    // try under way is not told: a link that tries again and again is told once, the countdown
    // to each try never.
    readonly property string kindTold: kind === "reconnecting" ? "lost" : kind
    property string lastTold: ""

    objectName: "linkStrip"
    implicitHeight: column.implicitHeight + 2 * 10
    edge: up ? Theme.accent : Theme.limit
    onKindToldChanged: {
        if (kindTold === "" || kindTold === "connecting" || kindTold === lastTold)
            return;
        lastTold = kindTold;
        ScreenReader.announce(notice);
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 8

        // Read whenever the reader comes to it; spoken by itself when the link changes. The
        // choices below are not in it: the keyboard falls back onto their loader as one turns
        // itself off, and Qt Quick would tell a reader of the loader's first readable ancestor.
        Item {
            id: notice
            objectName: "linkStripNotice"
            width: parent.width
            height: Math.max(text.implicitHeight, tryNow.visible ? tryNow.height : 0)
            Accessible.role: Accessible.Notification
            Accessible.name: text.text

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
                // The notice is what is read.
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
        // Not connected: the ways to an amplifier, one tap away. Made only while they are shown;
        // the keyboard on one of them (Connect, once the link it made is up) moves on to the
        // next control of the screen before they go, so it is never left on none.
        Loader {
            id: choiceLoader
            readonly property bool wanted: strip.choices ? strip.choices.shown : false

            width: parent.width
            active: false
            visible: active
            Component.onCompleted: active = wanted
            onWantedChanged: {
                let next = activeFocus ? strip.Window.activeFocusItem : null;
                for (let tries = 0; next && Items.inside(next, choiceLoader) && tries < 50; ++tries)
                    next = next.nextItemInFocusChain(true);
                if (next)
                    next.forceActiveFocus(Qt.TabFocusReason);
                active = wanted;
            }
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

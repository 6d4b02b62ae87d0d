import QtQuick
import ZoneRemote

Window {
    id: window
    width: 390
    height: 844
    visible: true
    title: "Zone Remote"
    color: Theme.background
    onActiveFocusItemChanged: if (activeFocusItem && activeFocusItem.activeFocusOnTab)
        ScreenState.lastControl = activeFocusItem

    Loader {
        objectName: "page"
        // Below the notice while it shows, so it covers none of the page's controls.
        y: notice.visible ? notice.y + notice.height : 0
        // The window's size rather than its content item's, which stays 0 until the window is
        // shown: a screen made at size 0 draws each picture at the picture's own size first and
        // then again at the size its layout gives.
        width: window.width
        height: window.height - y
        // The page takes the keys.
        focus: true
        // The exit scene ends the app on its first frame and shows nothing.
        sourceComponent: Bridge.scene === 0 ? mainScreen : Bridge.scene === 1 ? overviewPage : Bridge.scene === 2 ? shortcutsPage : Bridge.scene === 4 ? pausePage : null
    }
    RoundedBox {
        id: notice

        property bool dismissed: false

        objectName: "notice"
        visible: Bridge.notice !== "" && !dismissed
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: Theme.margin
        // As wide as the page's content, centred on a wide window.
        width: Math.min(parent.width - 2 * Theme.margin, Theme.maxContentWidth)
        height: Math.max(noticeText.implicitHeight, dismiss.height) + 2 * Theme.margin
        corner: 8
        fill: Theme.card
        edge: Theme.accent
        edgeWidth: 1
        // A screen reader tells it as it appears.
        Accessible.role: Accessible.Notification
        Accessible.name: Bridge.notice
        Accessible.ignored: !visible

        Connections {
            target: Bridge
            function onNoticeChanged() {
                notice.dismissed = false;
                ScreenReader.announce(notice);
            }
        }
        Text {
            id: noticeText
            objectName: "noticeText"
            anchors.left: parent.left
            anchors.right: dismiss.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: Theme.margin
            text: Bridge.notice
            color: Theme.text
            font.family: Theme.font
            wrapMode: Text.Wrap
        }
        // A tap anywhere on the notice dismisses it too.
        MouseArea {
            anchors.fill: parent
            onClicked: notice.dismissed = true
        }
        FlatButton {
            id: dismiss
            objectName: "noticeClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: Theme.margin
            operation: ""
            text: "Dismiss"
            accessibleName: "Dismiss the notice"
            onActivated: notice.dismissed = true
        }
    }
    ActionNotice {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.margin
        width: Math.min(parent.width - 2 * Theme.margin, Theme.maxContentWidth)
        // Over the screens and their sheets.
        z: 2
    }
    Component {
        id: mainScreen

        MainScreen {}
    }
    Component {
        id: overviewPage

        OverviewPage {}
    }
    Component {
        id: shortcutsPage

        ShortcutsPage {}
    }
    Component {
        id: pausePage

        PausePage {}
    }
}

import QtQuick
import ZoneRemote

// Why the user's last press or edit did not happen, one notice at a time over every screen;
// a repeat is counted in place. It goes by itself after a while, or on a tap.
RoundedBox {
    id: notice

    readonly property string told: Bridge.actionNotice + (Bridge.actionNoticeCount > 1 ? " (" + Bridge.actionNoticeCount + " times)" : "")

    objectName: "actionNotice"
    visible: Bridge.actionNotice !== ""
    height: Math.max(noticeText.implicitHeight + 2 * Theme.margin, Theme.target + 16)
    corner: 8
    fill: Theme.card
    edge: Theme.focus
    edgeWidth: 2
    // Spoken as it appears, and again when another takes its place or its count grows.
    Accessible.role: Accessible.Notification
    Accessible.name: told
    Accessible.ignored: !visible
    onToldChanged: if (told !== "")
        ScreenReader.announce(notice)

    Text {
        id: noticeText
        objectName: "actionNoticeText"
        anchors.left: parent.left
        anchors.right: dismiss.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: Theme.margin
        text: notice.told
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 15
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
    MouseArea {
        anchors.fill: parent
        onClicked: Bridge.dismissActionNotice()
    }
    FlatButton {
        id: dismiss
        objectName: "actionNoticeClose"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 8
        operation: ""
        text: "OK"
        accessibleName: "Dismiss the notice"
        onActivated: Bridge.dismissActionNotice()
    }
}

import QtQuick
import ZoneRemote

// Buttons 7 to 10 act on the whole unit. The core colours their labels but never names them; a
// button reads as selected or checked while the core shows its "on" picture.
Item {
    id: root
    required property int number
    required property string caption
    property bool checkable: false
    readonly property var label: Bridge.widgets["Text_b" + number]
    readonly property bool on: Names.shows("image_b" + number, "image_b" + number + "_on")

    implicitWidth: 82
    implicitHeight: 56

    WidgetImage {
        anchors.fill: parent
        widget: "image_b" + root.number
    }
    Text {
        objectName: "Text_b" + root.number
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
        width: Math.min(implicitWidth, parent.width - 8)
        // A narrow phone's button shrinks its caption rather than cutting it.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight
        text: root.caption
        color: root.label ? root.label.colour : Theme.text
        font.family: Theme.font
        font.pixelSize: 12
        font.bold: true
    }
    PressArea {
        anchors.fill: parent
        operation: "b" + root.number + "_button"
        accessibleName: root.caption
        checkable: root.checkable
        checked: root.checkable && root.on
        selected: !root.checkable && root.on
        radius: 14
    }
}

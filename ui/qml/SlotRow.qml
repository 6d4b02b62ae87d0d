import QtQuick
import ZoneRemote

// One result slot of the search: the address found and the slot's name; a slot with nothing in
// it says so. A tap connects to it; holding it opens the slot names.
RoundedBox {
    id: row
    required property int slot
    readonly property bool empty: Names.slotAddress(address.coreText) === "Empty slot"

    height: Theme.target
    corner: 10
    fill: Theme.field
    edge: Theme.cardBorder
    edgeWidth: 1

    Caption {
        id: number
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.slot
        Accessible.ignored: true
    }
    WidgetText {
        id: address
        anchors.left: number.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width - 60)
        widget: "toggle_button_IP" + row.slot + "_Text"
        text: Names.slotAddress(coreText)
        color: row.empty ? Theme.dim : Theme.text
        Accessible.ignored: true
    }
    WidgetText {
        id: name
        anchors.left: address.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        widget: "IP" + row.slot + "_NAME_text"
        text: Names.slotName(coreText)
        visible: !row.empty
        color: Theme.dim
        Accessible.ignored: true
    }
    PressArea {
        anchors.fill: parent
        operation: "Manually_IP0" + row.slot
        hold: "OnButtonPressed01_slots"
        accessibleName: "Slot " + row.slot + ", " + address.text + (row.empty ? "" : ", " + name.text.trim())
        radius: 10
    }
}

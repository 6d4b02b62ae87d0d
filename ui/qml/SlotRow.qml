import QtQuick

// One result slot of the search: the address found and the slot's name. A tap connects to it;
// holding it opens the slot names.
Rectangle {
    id: row
    required property int slot

    height: 40
    radius: 10
    color: Theme.field
    border.color: Theme.cardBorder

    Caption {
        id: number
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.slot
    }
    WidgetText {
        id: address
        anchors.left: number.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 120
        widget: "toggle_button_IP" + row.slot + "_Text"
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
        color: Theme.dim
    }
    PressArea {
        anchors.fill: parent
        operation: "Manually_IP0" + row.slot
        hold: "OnButtonPressed01_slots"
        accessibleName: "Connect to slot " + row.slot + " " + address.text + " " + name.text
        radius: 10
    }
}

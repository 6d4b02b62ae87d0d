import QtQuick

// One result slot of the search: the address found, and a tap connects to it.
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
        anchors.left: number.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        widget: "toggle_button_IP" + row.slot + "_Text"
    }
    PressArea {
        anchors.fill: parent
        operation: "Manually_IP0" + row.slot
        radius: 10
    }
}

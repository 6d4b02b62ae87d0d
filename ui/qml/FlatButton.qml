import QtQuick
import ZoneRemote

// A plain button of the screen forwarding to an operation; `button` names a widget that gates it.
// A long text wraps, so the button grows rather than clipping it.
RoundedBox {
    id: root
    required property string operation
    required property string text
    property string button: ""
    property string argument: ""
    property string accessibleName: text
    property alias checkable: press.checkable
    property alias checked: press.checked
    property alias selected: press.selected
    // The reader's and the keyboard's control.
    readonly property alias control: press.control
    readonly property var gate: button === "" ? null : Bridge.widgets[button]
    readonly property bool interactable: gate ? gate.interactable : true

    signal calling
    signal activated

    implicitWidth: Math.max(Theme.target, label.implicitWidth + 28)
    implicitHeight: Math.max(Theme.target, label.implicitHeight + 16)
    corner: 12
    fill: checked ? "#2f4a1c" : "#223140"
    edge: checked ? Theme.accent : Theme.cardBorder
    edgeWidth: 1
    opacity: interactable ? 1 : 0.4

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 16)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.text
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 14
        font.bold: true
    }
    PressArea {
        id: press
        anchors.fill: parent
        operation: root.operation
        argument: root.argument
        accessibleName: root.accessibleName
        interactable: root.interactable
        gate: root.button
        onCalling: root.calling()
        onActivated: root.activated()
    }
}

import QtQuick
import ZoneRemote

// Forwards a click to the core's operation of that name. A press held here also goes to the core
// component that `hold` names, which times it. Tab reaches it and Space or Enter clicks it, and a
// screen reader calls it by `accessibleName`.
MouseArea {
    id: area
    required property string operation
    property string argument: ""
    property bool interactable: true
    property real radius: 12
    property string hold: ""
    property string accessibleName: operation

    function activate() {
        Bridge.call(operation, argument)
    }
    function forward(event) {
        if (hold !== "")
            Bridge.pointer(hold, event)
    }

    objectName: operation
    enabled: interactable
    activeFocusOnTab: true
    onClicked: activate()
    onPressed: forward("down")
    onReleased: forward("up")
    onCanceled: forward("exit")
    onExited: if (pressed)
        forward("exit")
    Keys.onSpacePressed: activate()
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: activate()

    Rectangle {
        anchors.fill: parent
        radius: area.radius
        color: "#ffffff"
        opacity: area.pressed ? 0.14 : 0
    }
    // Shows where the keyboard is.
    Rectangle {
        anchors.fill: parent
        radius: area.radius
        color: "transparent"
        border.color: Theme.accent
        border.width: 2
        visible: area.activeFocus
    }
}

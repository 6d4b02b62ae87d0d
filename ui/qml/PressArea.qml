import QtQuick
import ZoneRemote

// Forwards a tap to the core's operation of that name. A press held here also goes to the core
// component that `hold` names, which times it. Tab reaches it, Space or Enter presses it, and a
// screen reader sees it by `accessibleName` with its state and presses it the same way: nothing
// reaches the core from a control that cannot act.
MouseArea {
    id: area
    required property string operation
    property string argument: ""
    property bool interactable: true
    // The button widget of the core that locks this control, if one does: the core refuses a
    // press while it takes no input, however the press came.
    property string gate: ""
    property real radius: 12
    property string hold: ""
    property string accessibleName: operation
    property string description: ""
    property bool checkable: false
    property bool checked: false
    property bool selected: false
    // The reader's and the keyboard's control, for tests and for the focus to move to.
    readonly property alias control: control

    // Just before and just after the operation is called, however the press came.
    signal calling
    signal activated

    function activate() {
        relay.activate();
    }

    objectName: operation
    enabled: interactable

    // The pointer's press, release and click reach the core from here.
    PressRelay {
        id: relay
    }

    AccessibleControl {
        id: control
        anchors.fill: parent
        // A mouse area's own switch only stops the pointer; this one stops the rest.
        enabled: area.interactable
        name: area.accessibleName
        description: area.description
        checkable: area.checkable
        checked: area.checked
        selected: area.selected
        onActivated: area.activate()
        Keys.onSpacePressed: press()
        Keys.onReturnPressed: press()
        Keys.onEnterPressed: press()
    }
    PressLook {
        anchors.fill: parent
        corner: area.radius
        pressed: area.pressed
        focused: control.activeFocus
        ring: Theme.focus
        reach: Theme.ringReach
    }
}

import QtQuick
import ZoneRemote

// One choice of a zone-count picker: checked while the drop-down holds it. The choice is set
// before the operation runs, as a drop-down's would be.
FlatButton {
    required property string widget
    required property int choice
    // What the choices are of, for a screen reader.
    required property string what
    readonly property var w: Bridge.widgets[widget]
    readonly property string option: w && choice < w.options.length ? w.options[choice] : ""

    objectName: widget + "_" + choice
    text: option
    accessibleName: option + " for " + what
    checkable: true
    checked: w ? w.item === choice : false
    onCalling: Bridge.setItem(widget, choice)
}

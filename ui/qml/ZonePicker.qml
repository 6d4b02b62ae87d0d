import QtQuick
import ZoneRemote

// A zone-count drop-down of the core (item 0 six zones, item 1 four) shown as a button per
// choice, so a finger, the keyboard and a screen reader each pick one with a press; a choice
// goes back, then `operation` runs.
Row {
    id: picker
    required property string widget
    required property string operation
    // What the choices are of, for a screen reader.
    property string what: ""
    readonly property var w: Bridge.widgets[widget]
    readonly property int currentIndex: w ? w.item : 0
    readonly property string currentText: w && currentIndex >= 0 && currentIndex < w.options.length ? w.options[currentIndex] : ""

    objectName: widget
    spacing: 8

    ZoneChoice {
        width: (picker.width - picker.spacing) / 2
        widget: picker.widget
        choice: 0
        what: picker.what
        operation: picker.operation
    }
    ZoneChoice {
        width: (picker.width - picker.spacing) / 2
        widget: picker.widget
        choice: 1
        what: picker.what
        operation: picker.operation
    }
}

import QtQuick
import ZoneRemote

// One name to change: the name now, a field for the new one, and a button that keeps it.
// Finishing the edit keeps it too; a field left untouched keeps nothing.
Row {
    id: row
    required property string current
    required property string field
    required property string save
    property string argument: ""
    // What the name is of, for a screen reader.
    property string what: ""

    width: parent ? parent.width : 0
    spacing: 10

    WidgetText {
        width: (row.width - saveButton.width - 2 * row.spacing) * 0.4
        height: Theme.target
        widget: row.current
        color: Theme.dim
    }
    WidgetField {
        id: input
        width: (row.width - saveButton.width - 2 * row.spacing) * 0.6
        widget: row.field
        placeholderText: "New name"
        accessibleName: "New name of " + row.what
        finished: row.save
        finishedArgument: row.argument
    }
    FlatButton {
        id: saveButton
        // Save runs as the edit finishing does: nothing unless the name was typed.
        operation: ""
        text: "Save"
        accessibleName: "Save the name of " + row.what
        onActivated: input.keep(row.save, row.argument)
    }
}

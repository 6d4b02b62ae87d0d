import QtQuick

// One name to change: the name now, a field for the new one, and a button that keeps it.
// Finishing the edit keeps it too.
Row {
    id: row
    required property string current
    required property string field
    required property string save
    property string argument: ""
    // What the name is of, for a screen reader.
    property string what: ""

    spacing: 10

    WidgetText {
        width: 90
        height: 40
        widget: row.current
        color: Theme.dim
    }
    WidgetField {
        width: 150
        widget: row.field
        placeholderText: "New name"
        accessibleName: "New name of " + row.what
        finished: row.save
        finishedArgument: row.argument
    }
    FlatButton {
        operation: row.save
        argument: row.argument
        text: "Save"
        accessibleName: "Save the name of " + row.what
    }
}

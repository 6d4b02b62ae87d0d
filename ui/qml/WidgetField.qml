import QtQuick
import ZoneRemote
import QtQuick.Controls.Basic

// A text entry over a text widget of the core; `mirror` names a label that holds the same text.
// Finishing an edit (Enter, or leaving the field) runs `finished` only when the user changed the
// text since the field last kept it: leaving a field untouched keeps nothing, while a field the
// user emptied keeps the empty text.
TextField {
    id: field
    required property string widget
    property string mirror: ""
    property string finished: ""
    property string finishedArgument: ""
    property string accessibleName: placeholderText
    readonly property var w: Bridge.widgets[widget]
    // Typed into since the last time it was kept.
    property bool edited: false

    // For a Save button beside the field: keeps the text only if it was edited.
    function keep(operation: string, argument: string) {
        if (!edited)
            return;
        edited = false;
        Bridge.call(operation, argument);
    }

    objectName: widget + "_field"
    text: w ? w.text : ""
    enabled: w ? w.interactable : false
    color: Theme.text
    placeholderTextColor: Theme.dim
    font.family: Theme.font
    font.pixelSize: 15
    implicitHeight: Theme.target
    onTextEdited: {
        edited = true;
        Bridge.setText(widget, text);
        if (mirror !== "")
            Bridge.setText(mirror, text);
    }
    onEditingFinished: if (finished !== "")
        keep(finished, finishedArgument)
    Accessible.name: accessibleName
    // Qt Quick reports no disabled state for a text field; a field that takes no input says so.
    Accessible.readOnly: !enabled

    background: Rectangle {
        radius: 10
        color: Theme.field
        border.color: field.activeFocus ? Theme.focus : Theme.cardBorder
        border.width: field.activeFocus ? 3 : 1
    }
}

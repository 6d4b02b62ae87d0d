import QtQuick
import ZoneRemote

// A text entry over a text widget of the core; `mirror` names a label that holds the same text.
// Finishing an edit (Enter, or leaving the field) runs `finished` only when the user changed the
// text since the field last kept it: leaving a field untouched keeps nothing, while a field the
// user emptied keeps the empty text.
TextInput {
    id: field
    required property string widget
    property string mirror: ""
    property string finished: ""
    property string finishedArgument: ""
    // Shown while the field is empty, and told to a screen reader as its description.
    property string placeholderText: ""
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
    // A selection as the fields have always drawn it.
    selectionColor: "#0066ff"
    selectedTextColor: "#090909"
    font.family: Theme.font
    font.pixelSize: 15
    // A text input's implicit size follows its text; a field is a finger's height whatever it holds.
    height: Theme.target
    padding: 6
    leftPadding: 10
    verticalAlignment: TextInput.AlignVCenter
    activeFocusOnTab: true
    selectByMouse: true
    // A long text scrolls inside the field instead of running over what is beside it.
    clip: true
    onTextEdited: {
        edited = true;
        Bridge.setText(widget, text);
        if (mirror !== "")
            Bridge.setText(mirror, text);
    }
    onEditingFinished: if (finished !== "")
        keep(finished, finishedArgument)
    Accessible.name: accessibleName
    Accessible.description: placeholderText
    // Qt Quick reports no disabled state for a text field; a field that takes no input says so.
    Accessible.readOnly: !enabled

    RoundedBox {
        anchors.fill: parent
        z: -1
        corner: 10
        fill: Theme.field
        edge: field.activeFocus ? Theme.focus : Theme.cardBorder
        edgeWidth: field.activeFocus ? 3 : 1
    }
    Text {
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        text: field.placeholderText
        font: field.font
        color: Theme.dim
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: !field.length && !field.preeditText
        Accessible.ignored: true
    }
}

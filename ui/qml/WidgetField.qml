import QtQuick
import ZoneRemote
import QtQuick.Controls.Basic

// A text entry over a text widget of the core; `mirror` names a label that holds the same text.
TextField {
    id: field
    required property string widget
    property string mirror: ""
    property string finished: ""
    property string finishedArgument: ""
    property string accessibleName: placeholderText
    readonly property var w: Bridge.widgets[widget]

    objectName: widget + "_field"
    text: w ? w.text : ""
    enabled: w ? w.interactable : false
    color: Theme.text
    placeholderTextColor: Theme.dim
    font.family: Theme.font
    font.pixelSize: 15
    implicitHeight: 40
    onTextEdited: {
        Bridge.setText(widget, text)
        if (mirror !== "")
            Bridge.setText(mirror, text)
    }
    onEditingFinished: if (finished !== "")
        Bridge.call(finished, finishedArgument)
    Accessible.name: accessibleName

    background: Rectangle {
        radius: 10
        color: Theme.field
        border.color: field.activeFocus ? Theme.accent : Theme.cardBorder
    }
}

import QtQuick
import ZoneRemote

// A label widget of the core. Only labels whose colour the core sets take it from there.
Text {
    required property string widget
    property bool coreColour: false
    readonly property var w: Bridge.widgets[widget]

    objectName: widget
    text: w ? w.text : ""
    color: coreColour && w ? w.colour : Theme.text
    font.family: Theme.font
    font.pixelSize: 15
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}

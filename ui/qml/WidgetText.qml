import QtQuick
import ZoneRemote

// A label widget of the core. Only labels whose colour the core sets take it from there. A screen
// reader reads what it shows; an empty label is not read.
Text {
    required property string widget
    property bool coreColour: false
    readonly property var w: Bridge.widgets[widget]
    // The core's text, which a screen may show otherwise, as a placeholder shows what it means.
    readonly property string coreText: w ? w.text : ""
    property string spoken: text

    objectName: widget
    text: coreText
    color: coreColour && w ? w.colour : Theme.text
    font.family: Theme.font
    font.pixelSize: 15
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    Accessible.name: spoken
    Accessible.ignored: spoken === ""
}

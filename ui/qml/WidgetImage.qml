import QtQuick
import ZoneRemote

// An image widget of the core, showing the picture it names.
Image {
    required property string widget
    readonly property var w: Bridge.widgets[widget]

    objectName: widget
    source: w ? w.picture : ""
    sourceSize.width: width
    sourceSize.height: height
    smooth: true
}

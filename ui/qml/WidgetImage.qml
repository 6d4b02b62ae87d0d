import QtQuick

// An image widget of the core, showing the picture it names; until it names one, the screen's
// own picture `blank`.
Image {
    required property string widget
    property string blank: ""
    readonly property var w: bridge.widgets[widget]

    objectName: widget
    source: !w ? "" : w.pictureName === "" ? blank : w.picture
    sourceSize.width: width
    sourceSize.height: height
    smooth: true
}

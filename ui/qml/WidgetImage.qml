import QtQuick
import ZoneRemote

// An image widget of the core, showing the picture it names.
Image {
    required property string widget
    readonly property var w: Bridge.widgets[widget]

    objectName: widget
    source: w ? w.picture : ""
    // One binding, so the picture is drawn once, at its shown size. The engine converts the
    // QSizeF of Qt.size to the QSize of sourceSize; the lint does not.
    sourceSize: Qt.size(width, height) // qmllint disable type
    smooth: true
}

import QtQuick
import ZoneRemote

// A panel widget of the core laid out in place; its children show while it is shown.
Item {
    required property string panel
    readonly property var w: Bridge.widgets[panel]

    objectName: panel
    visible: w ? w.shown : false
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
}

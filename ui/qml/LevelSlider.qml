import QtQuick
import ZoneRemote
import QtQuick.Controls.Basic

// A slider widget of the core: range, value and enabled come from there; a move goes back.
Slider {
    id: control
    required property string widget
    property string accessibleName: widget
    readonly property var w: Bridge.widgets[widget]

    objectName: widget
    from: w ? w.min : 0
    to: w ? w.max : 1
    value: w ? w.value : 0
    stepSize: 1
    snapMode: Slider.SnapAlways
    enabled: w ? w.enabled : false
    opacity: enabled ? 1 : 0.4
    implicitHeight: 36
    onMoved: Bridge.setValue(widget, value)
    Accessible.name: accessibleName

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: 6
        radius: 3
        color: "#2a3744"

        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 3
            color: Theme.accent
        }
    }
    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: 26
        height: 26
        radius: 13
        color: control.pressed ? "#d6dee5" : "#ffffff"
        border.color: Theme.accent
        border.width: 2
    }
}

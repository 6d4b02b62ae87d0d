import QtQuick
import ZoneRemote
import QtQuick.Controls.Basic

// A slider widget of the core: range, value and enabled come from there. A drag, a key (arrows,
// Page Up and Down, Home, End) and a screen reader all ask the core for a value the same way; the
// core takes it only while the slider is enabled, and the handle follows what the core holds.
Slider {
    id: control
    required property string widget
    property string accessibleName: widget
    readonly property var w: Bridge.widgets[widget]
    readonly property real pageStep: Math.max(stepSize, Math.ceil((to - from) / 10))
    // The reader's and the keyboard's control, for tests.
    readonly property alias reader: reader

    function request(level) {
        Bridge.setValue(widget, Math.max(from, Math.min(to, Math.round(level))));
    }

    objectName: widget
    from: w ? w.min : 0
    to: w ? w.max : 1
    value: w ? w.value : 0
    stepSize: 1
    snapMode: Slider.SnapAlways
    enabled: w ? w.enabled : false
    opacity: enabled ? 1 : 0.4
    implicitHeight: Theme.target
    focusPolicy: Qt.NoFocus
    // The handle shows what the core holds, which may stop short of the pointer (a limit, the
    // floor); a drag's move would otherwise leave it where the pointer is.
    onMoved: {
        request(value);
        value = Qt.binding(() => w ? w.value : 0);
    }
    // The reader sees the control below in its place.
    Accessible.ignored: true

    AccessibleControl {
        id: reader
        anchors.fill: parent
        role: AccessibleControl.Slider
        name: control.accessibleName
        value: control.value
        minimum: control.from
        maximum: control.to
        step: control.stepSize
        onStepped: steps => control.request(control.value + steps * control.stepSize)
        onValueRequested: level => control.request(level)
        Keys.onPressed: event => {
            const steps = {
                [Qt.Key_Up]: 1,
                [Qt.Key_Right]: 1,
                [Qt.Key_Down]: -1,
                [Qt.Key_Left]: -1
            };
            if (event.key in steps)
                stepBy(steps[event.key]);
            else if (event.key === Qt.Key_PageUp)
                requestValue(control.value + control.pageStep);
            else if (event.key === Qt.Key_PageDown)
                requestValue(control.value - control.pageStep);
            else if (event.key === Qt.Key_Home)
                requestValue(control.from);
            else if (event.key === Qt.Key_End)
                requestValue(control.to);
            else
                return;
            event.accepted = true;
        }
    }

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
        width: 32
        height: 32
        radius: 16
        color: control.pressed ? "#d6dee5" : "#ffffff"
        border.color: reader.activeFocus ? Theme.focus : Theme.accent
        border.width: reader.activeFocus ? 4 : 2
    }
    FocusRing {
        control: reader
        cornerRadius: 12
    }
}

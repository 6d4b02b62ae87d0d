import QtQuick
import ZoneRemote

// A slider widget of the core: range, value and enabled come from there. A drag, a click on the
// groove, a key (arrows, Page Up and Down, Home, End) and a screen reader all ask the core for a
// level the same way; the core takes it only while the slider is enabled, and the handle shows
// what the core holds, which may stop short of the pointer (a limit, the floor).
Item {
    id: control
    required property string widget
    property string accessibleName: widget
    // What the value means where a number alone does not say it, told with the value.
    property string valueText: ""
    readonly property var w: Bridge.widgets[widget]
    readonly property real from: w ? w.min : 0
    readonly property real to: w ? w.max : 1
    readonly property real value: w ? Math.max(from, Math.min(to, w.value)) : 0
    readonly property real stepSize: 1
    readonly property real pageStep: Math.max(stepSize, Math.ceil((to - from) / 10))
    // The groove keeps this far from either side.
    readonly property real leftPadding: 6
    readonly property real topPadding: 6
    readonly property real availableWidth: width - 2 * leftPadding
    readonly property real availableHeight: height - 2 * topPadding
    readonly property real visualPosition: to > from ? (value - from) / (to - from) : 0
    readonly property alias pressed: pointer.pressed
    readonly property alias handle: handle
    // The reader's and the keyboard's control, for tests.
    readonly property alias reader: reader

    function request(level) {
        Bridge.setValue(widget, Math.max(from, Math.min(to, Math.round(level))));
    }

    objectName: widget
    enabled: w ? w.enabled : false
    opacity: enabled ? 1 : 0.4
    implicitWidth: 200
    implicitHeight: Theme.target

    RoundedBox {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: 6
        corner: 3
        fill: "#2a3744"

        RoundedBox {
            width: control.visualPosition * parent.width
            height: parent.height
            corner: 3
            fill: Theme.accent
        }
    }
    RoundedBox {
        id: handle
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: 32
        height: 32
        corner: 16
        fill: control.pressed ? "#d6dee5" : "#ffffff"
        edge: reader.activeFocus ? Theme.focus : Theme.accent
        edgeWidth: reader.activeFocus ? 4 : 2
    }
    // A level is asked for whenever the pointer's differs from the one shown, while pressed and
    // at the release, so a click on the groove asks for the level there. Once the pointer has
    // moved sideways past the drag distance the drag is the slider's: the screen it scrolls in
    // may no longer take it when the pointer wanders up or down.
    MouseArea {
        id: pointer

        property real pressX: 0

        function levelAt(x) {
            const extent = control.availableWidth - handle.width;
            if (extent <= 0)
                return control.value;
            const position = Math.max(0, Math.min(1, (x - control.leftPadding - handle.width / 2) / extent));
            return control.from + Math.round(position * (control.to - control.from));
        }
        function follow(x) {
            const level = levelAt(x);
            if (level !== control.value)
                control.request(level);
        }

        anchors.fill: parent
        onPressed: mouse => pressX = mouse.x
        onPositionChanged: mouse => {
            if (Math.abs(mouse.x - pressX) > Qt.styleHints.startDragDistance)
                preventStealing = true;
            follow(mouse.x);
        }
        onReleased: mouse => {
            preventStealing = false;
            follow(mouse.x);
        }
        onCanceled: preventStealing = false
    }
    AccessibleControl {
        id: reader
        anchors.fill: parent
        role: AccessibleControl.Slider
        name: control.accessibleName
        description: control.valueText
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
    FocusRing {
        control: reader
        cornerRadius: 12
    }
}

import QtQuick
import "items.js" as Items
import ZoneRemote

// A panel widget of the core as a modal sheet over the screen; it shows while the panel is shown.
// The keyboard moves into it when it opens and Tab goes round its controls only; Escape closes it
// as its Close button does, and the keyboard goes back to the control that opened it.
FocusScope {
    id: sheet
    required property string panel
    required property string title
    // What the Close button calls.
    property string closeOperation: "Treble_Bass_FALSE"
    default property alias content: body.data
    readonly property var w: Bridge.widgets[panel]
    // Where the keyboard was when the sheet opened.
    property Item opener: null
    property bool hadOpener: false

    function holds(item: Item): bool {
        return Items.inside(item, sheet);
    }
    // The next control inside the sheet after `from`, going round.
    function nextAfter(from: Item, forward: bool): Item {
        let next = from;
        for (let tries = 0; tries < 500; ++tries) {
            next = next ? next.nextItemInFocusChain(forward) : null;
            if (!next || holds(next))
                break;
        }
        return next;
    }
    function step(forward: bool) {
        const next = nextAfter(Window.activeFocusItem, forward);
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
    }

    objectName: panel
    visible: w ? w.shown : false
    z: 10
    focus: true
    Component.onCompleted: {
        // A control that turned itself off as it opened the sheet has already lost the keyboard.
        const focused = Window.activeFocusItem;
        opener = focused && focused.activeFocusOnTab ? focused : ScreenState.lastControl;
        hadOpener = opener !== null;
        ScreenState.sheets = ScreenState.sheets.concat([sheet]);
        // Straight to the first control after Close: a reader is told of one.
        (nextAfter(closeButton.control, true) ?? closeButton.control).forceActiveFocus(Qt.PopupFocusReason);
    }
    Component.onDestruction: {
        const others = ScreenState.sheets.filter(other => other !== sheet);
        ScreenState.sheets = others;
        // A sheet opened from this one as it closes keeps the keyboard, and gives it back to
        // where this one would have.
        for (const other of others) {
            if (other.holds(Window.activeFocusItem)) {
                if (!other.opener || holds(other.opener))
                    other.opener = opener;
                return;
            }
        }
        // The opener may have gone while the sheet was open, as the strip's choices do once a
        // link is up; one taken off the screen is no longer shown.
        if (opener && opener.visible)
            opener.forceActiveFocus(Qt.PopupFocusReason);
        else if (hadOpener)
            ScreenState.openerGone();
    }
    // A control that turns itself off leaves the keyboard on the sheet: it moves on to the next.
    Connections {
        target: sheet.Window.window
        function onActiveFocusItemChanged() {
            if (sheet.Window.activeFocusItem === sheet)
                sheet.step(true);
        }
    }
    // Keys that reach the sheet stay in it.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape)
            closeButton.control.press();
        event.accepted = true;
    }
    // The focused control would move the keyboard along the window's whole chain before the
    // sheet sees the key; a shortcut comes first.
    Shortcut {
        sequences: ["Tab"]
        onActivated: sheet.step(true)
    }
    // One sequence: on X11 a Shift+Tab also reads as Backtab, and a key that two sequences of
    // one shortcut match is ambiguous, which activates nothing.
    Shortcut {
        sequences: ["Shift+Tab"]
        onActivated: sheet.step(false)
    }

    Rectangle {
        anchors.fill: parent
        color: "#000000"
        opacity: 0.6
        // Nothing behind the sheet takes input while it is open, a wheel neither.
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }
    }
    // The sheet as a reader sees it. Not the scope the keyboard falls back to when its control
    // turns off, which Qt Quick would tell a reader of as if it had the focus.
    Card {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        width: Math.min(parent.width - 20, Theme.maxContentWidth)
        height: Math.min(parent.height - 20, header.height + body.implicitHeight + 3 * Theme.margin)
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title

        Item {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.margin
            height: Theme.target

            Text {
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.title
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.font
                font.pixelSize: 19
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            FlatButton {
                id: closeButton
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                operation: sheet.closeOperation
                text: "Close"
                accessibleName: "Close " + sheet.title
            }
        }
        ScrollArea {
            id: scroll
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            // The area reaches past the body by a focus ring, so the ring of a control at its
            // edge is not cut.
            anchors.margins: Theme.margin - Theme.ringReach
            contentHeight: body.implicitHeight + 2 * Theme.ringReach
            interactive: contentHeight > height

            Column {
                id: body
                x: Theme.ringReach
                y: Theme.ringReach
                width: scroll.width - 2 * Theme.ringReach
                spacing: 12
            }
        }
    }
}

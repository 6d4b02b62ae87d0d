import QtQuick
import "items.js" as Items
import ZoneRemote

// The main screen: the selected unit and zone, their controls, and the link to the amplifier.
// The left and right keys step to the previous and next zone, as a swipe across the zones does.
Item {
    id: screen

    focus: true
    Keys.onLeftPressed: Bridge.call("Example_Hand.Left_1")
    Keys.onRightPressed: Bridge.call("Example_Hand.Right_1")
    Component.onCompleted: {
        ScreenState.reconnecting = false;
        if (ScreenState.returnTo !== "")
            keyboardTo(screen);
    }
    Component.onDestruction: {
        const last = ScreenState.lastControl;
        ScreenState.returnTo = last && holds(last) ? nameOf(last) : "";
    }

    // A control that goes with the keyboard on it (Try now once the link is back) leaves the
    // keyboard on no control: it moves on to the next one. One that turns itself off is left to
    // the sheet it opens, as Scan all's is.
    Connections {
        target: screen.Window.window
        function onActiveFocusItemChanged() {
            const focused = screen.Window.activeFocusItem;
            const last = ScreenState.lastControl;
            if ((focused && focused.activeFocusOnTab) || !last || !screen.holds(last))
                return;
            const next = last.visible ? null : last.nextItemInFocusChain(true);
            if (next)
                next.forceActiveFocus(Qt.TabFocusReason);
        }
    }
    // A sheet that closes after the control that opened it has gone (one of the strip's
    // choices) gives the keyboard to the strip's control now, or to the first control below it.
    Connections {
        target: ScreenState
        function onOpenerGone() {
            const next = linkStrip.nextItemInFocusChain(true);
            if (next)
                next.forceActiveFocus(Qt.TabFocusReason);
        }
    }

    // A control is known by its own name or, for the one inside a button or slider, by that's.
    function nameOf(control: Item): string {
        return control.objectName !== "" || !control.parent ? control.objectName : control.parent.objectName;
    }
    function holds(item: Item): bool {
        return Items.inside(item, screen);
    }
    // Gives the keyboard back to the control it was on when the screen was last left.
    function keyboardTo(item: Item): bool {
        if (item.activeFocusOnTab && nameOf(item) === ScreenState.returnTo) {
            item.forceActiveFocus(Qt.OtherFocusReason);
            return true;
        }
        for (let index = 0; index < item.children.length; ++index)
            if (keyboardTo(item.children[index]))
                return true;
        return false;
    }

    // Controls that act on the amplifier look disabled while no link is read; a press still
    // reaches the core, which says why it cannot act.
    readonly property var widgets: Bridge.widgets
    readonly property var linkUp: widgets["linkUp"]
    readonly property real actingOpacity: linkUp && !linkUp.shown ? 0.4 : 1
    // How far a focus ring reaches outside its control: each part of the screen below takes
    // the pointer within its bounds and this much around them, so a press walks one part only.
    readonly property real ringReach: Theme.ringReach

    LinkStrip {
        id: linkStrip
        anchors.top: parent.top
        anchors.topMargin: 8
        x: (screen.width - width) / 2
        width: Math.min(screen.width - 2 * Theme.margin, Theme.maxContentWidth)
        z: 1
    }
    ScrollArea {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: linkStrip.bottom
        anchors.bottom: parent.bottom
        contentHeight: content.height + 2 * Theme.margin

        Column {
            id: content
            // A phone's width, centred, on a wide window.
            width: Math.min(screen.width - 2 * Theme.margin, Theme.maxContentWidth)
            x: (screen.width - width) / 2
            y: 12
            spacing: 14

            PointerBounds {
                width: parent.width
                height: Theme.target
                margin: screen.ringReach

                WidgetText {
                    id: deviceName
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - unitNames.width - 100)
                    widget: "設備名稱"
                    font.pixelSize: 19
                    font.bold: true
                }
                WidgetText {
                    anchors.left: deviceName.right
                    anchors.leftMargin: 10
                    anchors.right: unitNames.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    widget: "設備位置"
                    color: Theme.dim
                }
                FlatButton {
                    id: unitNames
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    operation: "OnButtonPressed01_units.open"
                    text: "Names"
                    accessibleName: "Names of the amplifier and its units"
                }
            }
            PointerBounds {
                width: units.width
                height: units.height
                margin: screen.ringReach

                Row {
                    id: units
                    readonly property real each: (content.width - 2 * spacing) / 3

                    spacing: 11

                    UnitButton {
                        width: units.each
                        widget: "masterbutton01"
                        label: "m1"
                        operation: "MASTER_machine"
                    }
                    UnitButton {
                        width: units.each
                        widget: "masterbutton02"
                        label: "s1"
                        operation: "SLAVE1_machine"
                    }
                    UnitButton {
                        width: units.each
                        widget: "masterbutton03"
                        label: "s2"
                        operation: "SLAVE2_machine"
                    }
                }
            }
            PointerBounds {
                width: parent.width
                height: 82
                opacity: screen.actingOpacity
                margin: screen.ringReach

                RoundButton {
                    anchors.left: parent.left
                    image: "POWER_BUTTON_Image"
                    operation: "POWER_BUTTON"
                    caption: "POWER"
                    checkedPicture: "POWER_ON_1"
                }
                ZoneButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 2 * 64 - 24
                    height: 64
                    zone: 11
                    textSize: 21
                }
                RoundButton {
                    anchors.right: parent.right
                    image: "Mute_BUTTON_Image"
                    operation: "Mute_control"
                    button: "TT_MUTE_button"
                    caption: "MUTE"
                    // The picture of a muted zone.
                    checkedPicture: "Mute_OFF_1"
                }
            }
            PointerBounds {
                width: zones.width
                height: zones.height
                opacity: screen.actingOpacity
                margin: screen.ringReach

                Grid {
                    id: zones
                    readonly property real each: (content.width - 2 * columnSpacing) / 3

                    columns: 3
                    columnSpacing: 11
                    rowSpacing: 10

                    ZoneButton {
                        width: zones.each
                        zone: 1
                    }
                    ZoneButton {
                        width: zones.each
                        zone: 2
                    }
                    ZoneButton {
                        width: zones.each
                        zone: 3
                    }
                    ZoneButton {
                        width: zones.each
                        zone: 4
                    }
                    ShownPanel {
                        panel: "切換機器要關閉選項1"

                        ZoneButton {
                            width: zones.each
                            zone: 5
                        }
                    }
                    ShownPanel {
                        panel: "切換機器要關閉選項2"

                        ZoneButton {
                            width: zones.each
                            zone: 6
                        }
                    }
                }
                SwipeArea {
                    objectName: "swipeArea"
                    anchors.fill: parent
                    component: "Example_Hand"
                }
            }
            PointerBounds {
                width: zoneSteps.width
                height: zoneSteps.height
                margin: screen.ringReach

                Row {
                    id: zoneSteps
                    spacing: 10

                    FlatButton {
                        width: 80
                        operation: "Example_Hand.Left_1"
                        text: "‹ Zone"
                        accessibleName: "Previous zone"
                    }
                    FlatButton {
                        width: content.width - 180
                        operation: "OnButtonPressed.open"
                        text: "Rename zones"
                    }
                    FlatButton {
                        width: 80
                        operation: "Example_Hand.Right_1"
                        text: "Zone ›"
                        accessibleName: "Next zone"
                    }
                }
            }
            PointerBounds {
                width: unitWide.width
                height: unitWide.height
                margin: screen.ringReach

                Row {
                    id: unitWide
                    readonly property real each: (content.width - 3 * spacing) / 4

                    opacity: screen.actingOpacity
                    spacing: 10

                    WideButton {
                        width: unitWide.each
                        number: 7
                        caption: "ALL ZONES"
                    }
                    WideButton {
                        width: unitWide.each
                        number: 8
                        caption: "ALL ON"
                    }
                    WideButton {
                        width: unitWide.each
                        number: 9
                        caption: "ALL OFF"
                    }
                    WideButton {
                        width: unitWide.each
                        number: 10
                        caption: "PARTY"
                        checkable: true
                    }
                }
            }
            PointerBounds {
                width: parent.width
                height: volumeCard.height
                margin: screen.ringReach

                VolumeCard {
                    id: volumeCard
                    width: parent.width
                    opacity: screen.actingOpacity
                }
            }
            PointerBounds {
                width: panels.width
                height: panels.height
                margin: screen.ringReach

                Row {
                    id: panels
                    spacing: 10
                    opacity: screen.actingOpacity

                    FlatButton {
                        width: (content.width - 10) / 2
                        height: 56
                        operation: "Treble_Bass_TRUE"
                        button: "TT_Balance"
                        text: "Tone"
                    }
                    FlatButton {
                        width: (content.width - 10) / 2
                        height: 56
                        operation: "Treble1_Bass_TRUE"
                        button: "TT_Source"
                        text: "Source"
                    }
                }
            }
            PointerBounds {
                width: parent.width
                height: connectionCard.height
                margin: screen.ringReach

                ConnectionCard {
                    id: connectionCard
                    width: parent.width
                }
            }
            PointerBounds {
                width: parent.width
                height: moreCard.height
                margin: screen.ringReach

                MoreCard {
                    id: moreCard
                    width: parent.width
                }
            }
        }
    }
    ShownSheet {
        anchors.fill: parent
        panel: "p1"
        source: "TonePanel.qml"
    }
    ShownSheet {
        anchors.fill: parent
        panel: "p2"
        source: "SourcePanel.qml"
    }
    ShownSheet {
        anchors.fill: parent
        panel: "p3"
        source: "RenamePanel.qml"
    }
    ShownSheet {
        anchors.fill: parent
        panel: "機器名稱面板"
        source: "UnitNamesPanel.qml"
    }
    ShownSheet {
        anchors.fill: parent
        panel: "連線名稱面板"
        source: "SlotNamesPanel.qml"
    }
    ShownSheet {
        anchors.fill: parent
        panel: "連線存取頁"
        source: "SavedConnectionsSheet.qml"
    }
    ShownSheet {
        anchors.fill: parent
        panel: "自動搜尋確認頁"
        source: "SearchConfirmation.qml"
    }
    ShownSheet {
        anchors.fill: parent
        panel: "quickScanSheet"
        source: "QuickScanSheet.qml"
    }
    ShownSheet {
        anchors.fill: parent
        panel: "allZonesSheet"
        source: "AllZonesSheet.qml"
    }
    ShownSheet {
        anchors.fill: parent
        panel: "P3mobileIP"
        source: "PhoneAddressPanel.qml"
    }
}

import QtQuick
import ZoneRemote

// The address the search is asking, while it runs; once it has ended, how many it found. Before
// any search it shows nothing.
WidgetText {
    id: progress
    // This one tells a screen reader when the search has ended; the address asked is never told.
    property bool tellsTheEnd: false
    readonly property var widgets: Bridge.widgets
    readonly property bool running: widgets["齒輪開始動畫"] ? widgets["齒輪開始動畫"].shown : false
    readonly property int found: {
        let count = 0;
        for (let slot = 1; slot <= 3; ++slot)
            if (Names.slotAddress(Names.text("toggle_button_IP" + slot + "_Text")) !== "Empty slot")
                ++count;
        return count;
    }

    widget: "載入中的IP顯示"
    text: running || coreText === "" ? coreText : "Search finished: " + found + " found"
    color: Theme.dim
    Accessible.role: tellsTheEnd ? Accessible.Notification : Accessible.StaticText
    onRunningChanged: if (tellsTheEnd && !running)
        ScreenReader.announce(progress)
}

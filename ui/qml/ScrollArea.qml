import QtQuick
import "items.js" as Items

// A vertical scroll over content taller than the window, which brings the control the keyboard
// is on into view.
Flickable {
    id: area
    readonly property Item focused: Window.activeFocusItem
    readonly property int room: 24

    function holds(item: Item): bool {
        return Items.inside(item, contentItem);
    }
    function reveal(item: Item) {
        if (!item || !holds(item))
            return;
        const top = item.mapToItem(contentItem, 0, 0).y;
        const bottom = top + item.height;
        if (top - room < contentY)
            contentY = Math.max(0, top - room);
        else if (bottom + room > contentY + height)
            contentY = Math.max(0, Math.min(contentHeight - height, bottom + room - height));
    }

    boundsBehavior: Flickable.StopAtBounds
    clip: true
    onFocusedChanged: reveal(focused)
}

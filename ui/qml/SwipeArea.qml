import QtQuick
import ZoneRemote

// Lies over the zone buttons: a press that begins here may swipe to the previous or next zone.
// It tells the core's swipe component, which reads the drag from the window's pointer; the
// press still reaches the buttons beneath.
Item {
    objectName: "swipeArea"

    PointHandler {
        onActiveChanged: if (active)
            Bridge.pointer("Example_Hand", "down")
    }
}

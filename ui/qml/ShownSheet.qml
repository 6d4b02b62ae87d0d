import QtQuick
import ZoneRemote

// Holds a sheet that is made only while its panel is shown: a closed sheet keeps no items, and a
// sheet never opened has not even had its type loaded.
Loader {
    required property string panel
    readonly property var w: Bridge.widgets[panel]

    active: w ? w.shown : false
    z: 10
}

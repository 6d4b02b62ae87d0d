pragma Singleton
import QtQuick

// Sizes are in Qt Quick's device-independent pixels, which follow the screen's scale factor.
QtObject {
    readonly property color background: "#0d141b"
    readonly property color card: "#16212c"
    readonly property color cardBorder: "#243241"
    readonly property color text: "#e8eef4"
    readonly property color dim: "#8796a5"
    readonly property color accent: "#a8ed00"
    // Where the keyboard is: a colour of its own, apart from the lime of what is selected.
    readonly property color focus: "#5ec8ff"
    // How far the focus ring reaches outside the control it rings.
    readonly property int ringReach: 3
    // A maximum the user set, drawn where it holds.
    readonly property color limit: "#ff8a3d"
    readonly property color field: "#0f1821"
    readonly property string font: "WenQuanYi Micro Hei"
    readonly property int margin: 16
    // The smallest a finger can hit.
    readonly property int target: 48
    // On wide windows the screen keeps to this width, centred.
    readonly property int maxContentWidth: 640
}

pragma Singleton
import QtQuick

QtObject {
    readonly property color background: "#0d141b"
    readonly property color card: "#16212c"
    readonly property color cardBorder: "#243241"
    readonly property color text: "#e8eef4"
    readonly property color dim: "#8796a5"
    readonly property color accent: "#a8ed00"
    readonly property color field: "#0f1821"
    readonly property string font: "WenQuanYi Micro Hei"
    readonly property int margin: 16
}

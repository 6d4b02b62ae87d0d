import QtQuick

Text {
    color: Theme.dim
    font.family: Theme.font
    font.pixelSize: 12
    font.bold: true
    font.letterSpacing: 1.2
    Accessible.name: text
    Accessible.ignored: text === ""
}

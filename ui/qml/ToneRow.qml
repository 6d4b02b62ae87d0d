import QtQuick
import ZoneRemote

// One tone slider with its name, its setting as the ear hears it and the meaning of each end.
// Balance reads left or right of the middle; treble and bass as a cut or boost around it.
Item {
    id: row
    required property string widget
    required property string caption
    property bool balance: false
    readonly property var w: Bridge.widgets[widget]
    readonly property int offset: w ? Math.round(w.value - (w.min + w.max) / 2) : 0
    readonly property string setting: {
        if (!w)
            return "";
        if (balance)
            return offset === 0 ? "CENTRE" : (offset < 0 ? "LEFT " + (-offset) : "RIGHT " + offset);
        return offset === 0 ? "FLAT" : (offset > 0 ? "+" + offset : "-" + (-offset));
    }

    width: parent ? parent.width : 0
    height: 90

    Caption {
        anchors.left: parent.left
        anchors.top: parent.top
        text: row.caption
    }
    Text {
        anchors.right: parent.right
        anchors.top: parent.top
        objectName: row.widget + "_setting"
        text: row.setting
        Accessible.name: row.caption + " " + text
        color: row.offset === 0 ? Theme.dim : Theme.accent
        font.family: Theme.font
        font.pixelSize: 14
        font.bold: true
    }
    LevelSlider {
        id: slider
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 20
        widget: row.widget
        accessibleName: row.caption
        valueText: row.setting
    }
    Caption {
        anchors.left: parent.left
        anchors.top: slider.bottom
        text: row.balance ? "L" : "-"
    }
    Caption {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: slider.bottom
        text: row.balance ? "CENTRE" : "0"
    }
    Caption {
        anchors.right: parent.right
        anchors.top: slider.bottom
        text: row.balance ? "R" : "+"
    }
}

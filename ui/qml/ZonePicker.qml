import QtQuick
import ZoneRemote
import QtQuick.Controls.Basic

// A drop-down widget of the core; a choice goes back, then `operation` runs.
ComboBox {
    id: picker
    required property string widget
    required property string operation
    property string accessibleName: widget
    readonly property var w: Bridge.widgets[widget]

    objectName: widget
    model: w ? w.options : []
    currentIndex: w ? w.item : 0
    font.family: Theme.font
    font.pixelSize: 13
    implicitHeight: 38
    Accessible.name: accessibleName
    onActivated: function (item) {
        Bridge.setItem(widget, item)
        Bridge.call(operation)
    }

    contentItem: Text {
        leftPadding: 10
        text: picker.displayText
        color: Theme.text
        font: picker.font
        verticalAlignment: Text.AlignVCenter
    }
    indicator: Text {
        x: picker.width - width - 10
        anchors.verticalCenter: parent.verticalCenter
        text: "▾"
        color: Theme.accent
        font.pixelSize: 14
    }
    background: Rectangle {
        radius: 10
        color: Theme.field
        border.color: picker.pressed ? Theme.accent : Theme.cardBorder
    }
}

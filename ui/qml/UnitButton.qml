import QtQuick
import ZoneRemote

// A unit button named by the core's label for that unit; holding it opens the unit names.
Item {
    id: root
    required property string widget
    required property string label
    required property string operation
    readonly property var w: Bridge.widgets[widget]
    readonly property var name: Bridge.widgets[label]

    implicitWidth: 112
    implicitHeight: Theme.target

    Image {
        objectName: root.widget
        anchors.fill: parent
        source: root.w ? root.w.picture : ""
        // One binding, so the picture is drawn once, at its shown size. The engine converts the
        // QSizeF of Qt.size to the QSize of sourceSize; the lint does not.
        sourceSize: Qt.size(width, height) // qmllint disable type
    }
    WidgetText {
        anchors.centerIn: parent
        width: parent.width - 20
        horizontalAlignment: Text.AlignHCenter
        widget: root.label
        font.bold: true
        Accessible.ignored: true
    }
    PressArea {
        anchors.fill: parent
        operation: root.operation
        hold: "OnButtonPressed01_units"
        accessibleName: "Unit " + (root.name ? root.name.text : "")
        interactable: root.w ? root.w.interactable : false
        gate: root.widget
        selected: Names.shows(root.widget, "MASTER_ON")
        radius: height / 2
    }
}

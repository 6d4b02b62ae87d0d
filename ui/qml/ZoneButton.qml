import QtQuick
import ZoneRemote

// A zone button, or with zone 11 the header that names the selected zone. Holding a zone button
// opens the zone names. A screen reader hears the zone, its unit and the name the user gave it.
PointerBounds {
    id: root
    required property int zone
    property int textSize: 17
    readonly property var label: Bridge.widgets["Text_b" + zone]
    readonly property string name: label ? label.text : ""
    // On or off as the all-zones sheet last read the zone; nothing while unknown.
    readonly property var markLabel: zone === 11 ? null : Bridge.widgets["zoneMark" + zone]
    readonly property string mark: markLabel ? markLabel.text : ""

    implicitWidth: 112
    implicitHeight: 68
    // A press elsewhere skips the button; its focus ring reaches 3 px outside it.
    margin: 3

    WidgetImage {
        anchors.fill: parent
        widget: "image_b" + root.zone
    }
    WidgetText {
        anchors.centerIn: parent
        width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        widget: "Text_b" + root.zone
        coreColour: true
        font.pixelSize: root.textSize
        font.bold: true
        Accessible.ignored: true
    }
    RoundedBox {
        objectName: "zoneMark" + root.zone
        visible: root.mark !== ""
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        width: 10
        height: 10
        corner: 5
        fill: root.mark === "on" ? Theme.accent : Theme.dim
    }
    PressArea {
        anchors.fill: parent
        operation: "b" + root.zone + "_button"
        hold: root.zone === 11 ? "" : "OnButtonPressed"
        accessibleName: (root.zone === 11 ? "Selected zone, " + root.name : Names.zone(root.zone, root.name))
                        + (root.mark !== "" ? ", " + root.mark : "")
        selected: Names.shows("image_b" + root.zone, "Sprite_true")
        radius: 16
    }
}

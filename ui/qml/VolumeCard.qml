import QtQuick
import ZoneRemote

// The volume: its number, the level meter, and the slider below them, each in a row of its own.
Card {
    id: card
    // The limit the volume line is held to now; empty without one.
    readonly property string markWidget: "volumeLimitMark"
    readonly property var mark: Bridge.widgets[markWidget]
    readonly property int limit: mark && mark.text !== "" ? Number(mark.text) : 0

    implicitHeight: column.implicitHeight + 2 * Theme.margin

    Column {
        id: column
        // Placed by bindings, not anchors, so the meter has its width when it is made and its
        // picture is drawn once, at that width.
        x: Theme.margin
        y: Theme.margin
        width: parent.width - 2 * Theme.margin
        spacing: 8

        Item {
            width: parent.width
            height: number.implicitHeight

            Caption {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "VOLUME"
            }
            WidgetText {
                id: number
                anchors.right: parent.right
                widget: "VO_CK_TEXT"
                spoken: "Volume level " + text
                font.pixelSize: 40
                font.bold: true
            }
        }
        WidgetImage {
            id: meter
            width: parent.width
            // The meter keeps its proportions but never grows taller than on a phone.
            height: Math.min(width * 24 / 340, 26)
            fillMode: Image.PreserveAspectFit
            widget: "VO_CK_image_ALL"

            // The zone's maximum volume, where the slider stops.
            RoundedBox {
                objectName: "volumeLimitLine"
                visible: card.limit > 0
                x: volume.leftPadding + (volume.availableWidth - 32) * (card.limit - volume.from)
                   / Math.max(1, volume.to - volume.from) + 16 - width / 2
                y: -4
                width: 3
                height: meter.height + 8 + volume.height / 2 + 4
                corner: 1
                fill: Theme.limit
                Accessible.role: Accessible.StaticText
                Accessible.name: "Maximum volume " + card.limit
            }
        }
        LevelSlider {
            id: volume
            width: parent.width
            widget: "Slider1"
            accessibleName: "Volume"
        }
    }
}

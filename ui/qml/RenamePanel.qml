import QtQuick
import ZoneRemote

Sheet {
    panel: "p3"
    title: "Zone names"

    Repeater {
        model: 6

        Column {
            id: zone
            required property int index
            readonly property int row: index + 1

            width: parent ? parent.width : 0
            spacing: 4

            NameRow {
                current: "Text_b" + zone.row + "_3"
                field: "Text_b" + zone.row + "_2"
                save: "min_bt_" + zone.row
                what: "zone " + zone.row
            }
            // The zone's maximum volume: off at the left end.
            Row {
                spacing: 10

                Caption {
                    width: 120
                    height: Theme.target
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    text: "MAXIMUM VOLUME"
                }
                LevelSlider {
                    width: zone.width - 120 - limitText.width - 20
                    widget: "volumeLimit" + zone.row
                    accessibleName: "Maximum volume of zone " + zone.row
                    valueText: limitText.text
                }
                WidgetText {
                    id: limitText
                    width: 40
                    height: Theme.target
                    horizontalAlignment: Text.AlignRight
                    widget: "volumeLimitText" + zone.row
                    spoken: "Maximum volume of zone " + zone.row + " " + text
                }
            }
        }
    }
}

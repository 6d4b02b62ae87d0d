import QtQuick

// Scene 2: every gesture with the key or button that does the same.
LandscapePage {
    id: page
    title: "Gestures and keys"
    showsTilt: true
    contentHeight: rows.implicitHeight

    readonly property var rows: [["Tilt right", "Ctrl+Right (hold)", "Overview"], ["Tilt left", "Ctrl+Left (hold)", "This page"], ["Tilt left on a landscape page", "Ctrl+Left (hold), Escape", "Back to the main screen"], ["Drag a landscape page", "Up, Down, Page Up/Down", "Scroll it"], ["Swipe left or right over the zones", "Left, Right", "The next or the previous zone"], ["Long press on a zone", "", "Rename the zones"]]

    Column {
        id: rows
        width: parent.width
        spacing: 8

        Repeater {
            model: page.rows

            Row {
                required property var modelData

                spacing: 12

                Text {
                    width: (parent.parent.width - 24) * 0.4
                    wrapMode: Text.WordWrap
                    text: parent.modelData[0]
                    Accessible.name: text
                    color: Theme.text
                    font.family: Theme.font
                    font.pixelSize: 15
                }
                Text {
                    width: (parent.parent.width - 24) * 0.25
                    wrapMode: Text.WordWrap
                    text: parent.modelData[1]
                    Accessible.name: text
                    Accessible.ignored: text === ""
                    color: Theme.accent
                    font.family: Theme.font
                    font.pixelSize: 15
                    font.bold: true
                }
                Text {
                    width: (parent.parent.width - 24) * 0.35
                    wrapMode: Text.WordWrap
                    text: parent.modelData[2]
                    Accessible.name: text
                    color: Theme.dim
                    font.family: Theme.font
                    font.pixelSize: 15
                }
            }
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: "A page follows a tilt two seconds after it opens. A tilt still held when a page opens counts once it has been let go. Every gesture also has a button: Overview and Shortcuts on the main screen, ‹ Zone and Zone › beside the zones, Rename zones and Names for the long presses, Back on these pages."
            Accessible.name: text
            color: Theme.dim
            font.family: Theme.font
            font.pixelSize: 13
        }
        FlatButton {
            operation: "ExitButton.quit"
            text: "Quit Zone Remote"
        }
    }
}

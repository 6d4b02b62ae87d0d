import QtQuick
import ZoneRemote

// Shown in place of the app when its settings cannot be opened: a user who started it from the
// launcher sees no standard error. Closing it ends the app.
Window {
    id: window

    required property string file
    required property string reason
    required property string advice

    width: 390
    height: 360
    visible: true
    title: "Zone Remote cannot start"
    color: Theme.background

    Column {
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: Theme.margin

        Text {
            objectName: "storeErrorTitle"
            width: parent.width
            text: "Zone Remote cannot open its settings"
            color: Theme.text
            font.family: Theme.font
            font.pixelSize: 20
            font.bold: true
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "storeErrorFile"
            width: parent.width
            text: window.file
            color: Theme.accent
            font.family: Theme.font
            font.pixelSize: 15
            wrapMode: Text.WrapAnywhere
            Accessible.role: Accessible.StaticText
            Accessible.name: "File: " + text
        }
        Text {
            objectName: "storeErrorReason"
            width: parent.width
            text: window.reason
            color: Theme.text
            font.family: Theme.font
            font.pixelSize: 15
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: "Reason: " + text
        }
        Text {
            objectName: "storeErrorAdvice"
            width: parent.width
            text: window.advice
            color: Theme.dim
            font.family: Theme.font
            font.pixelSize: 15
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: "What to do: " + text
        }
        Rectangle {
            id: quit
            objectName: "storeErrorQuit"
            anchors.right: parent.right
            width: Math.max(Theme.target * 2, quitLabel.implicitWidth + 32)
            height: Theme.target
            radius: 12
            color: "#223140"
            border.color: activeFocus ? Theme.focus : Theme.cardBorder
            border.width: activeFocus ? 2 : 1
            focus: true
            Accessible.role: Accessible.Button
            Accessible.name: "Quit"
            Accessible.onPressAction: window.close()
            Keys.onReturnPressed: window.close()
            Keys.onEnterPressed: window.close()
            Keys.onSpacePressed: window.close()

            Text {
                id: quitLabel
                anchors.centerIn: parent
                text: "Quit"
                color: Theme.text
                font.family: Theme.font
                font.pixelSize: 15
                Accessible.ignored: true
            }
            MouseArea {
                anchors.fill: parent
                onClicked: window.close()
            }
        }
    }
}

import QtQuick
import ZoneRemote
import QtQuick.Window

Window {
    id: window
    width: 390
    height: 844
    visible: true
    title: "Zone Remote"
    color: Theme.background

    Loader {
        objectName: "page"
        anchors.fill: parent
        sourceComponent: Bridge.scene === 0 ? mainScreen : Bridge.scene === 4 ? pausePage : placeholder
    }
    Component {
        id: mainScreen

        MainScreen {}
    }
    Component {
        id: pausePage

        PausePage {}
    }
    Component {
        id: placeholder

        PlaceholderPage {
            scene: Bridge.scene
        }
    }
}

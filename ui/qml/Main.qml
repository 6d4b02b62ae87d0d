import QtQuick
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
        sourceComponent: bridge.scene === 0 ? mainScreen : bridge.scene === 4 ? pausePage : placeholder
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
            scene: bridge.scene
        }
    }
}

import QtQuick
import ZoneRemote

// A landscape page: its title, the way back to the main screen by button or tilt with a
// blinking hint, the raw tilt reading where the page is about tilting, and the page's own
// content below, scrolling where the window is short.
Item {
    id: page
    required property string title
    property bool showsTilt: false
    // How tall the page's content is; it scrolls where the window is shorter.
    property real contentHeight: 0
    default property alias content: body.data

    // The keyboard starts on the way back, and Escape takes it as a sheet's closes the sheet.
    Component.onCompleted: back.control.forceActiveFocus(Qt.OtherFocusReason)
    Keys.onEscapePressed: back.control.press()
    // The page has no control that scrolls, so the keys that scroll reach it from any of them.
    Keys.onPressed: event => {
        const line = 40;
        let to;
        switch (event.key) {
        case Qt.Key_Down:
            to = scroll.contentY + line;
            break;
        case Qt.Key_Up:
            to = scroll.contentY - line;
            break;
        case Qt.Key_PageDown:
            to = scroll.contentY + scroll.height - line;
            break;
        case Qt.Key_PageUp:
            to = scroll.contentY - scroll.height + line;
            break;
        case Qt.Key_Home:
            to = 0;
            break;
        case Qt.Key_End:
            to = scroll.contentHeight;
            break;
        default:
            return;
        }
        scroll.contentY = Math.max(0, Math.min(scroll.contentHeight - scroll.height, to));
        event.accepted = true;
    }

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.margin
        height: 44

        FlatButton {
            id: back
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            operation: "手機翻轉.手機正向"
            text: "‹ Back"
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: hint.left
            anchors.rightMargin: 14
            elide: Text.ElideRight
            text: page.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: Theme.text
            font.family: Theme.font
            font.pixelSize: 22
            font.bold: true
        }
        ShownPanel {
            id: hint
            anchors.right: reading.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            panel: "tilt_back_hint"

            Text {
                text: "⟲ tilt left or Ctrl+Left to go back"
                Accessible.name: text
                color: Theme.accent
                font.family: Theme.font
                font.pixelSize: 13
            }
        }
        WidgetText {
            id: reading
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            widget: "tilt_text"
            visible: page.showsTilt
            width: visible ? implicitWidth : 0
            color: Theme.dim
            font.pixelSize: 12
        }
    }
    ScrollArea {
        id: scroll
        objectName: "landscapeScroll"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        // Past the body by a focus ring, as a sheet's.
        anchors.margins: Theme.margin - Theme.ringReach
        contentHeight: body.height + 2 * Theme.ringReach
        interactive: contentHeight > height

        Item {
            id: body
            x: Theme.ringReach
            y: Theme.ringReach
            width: scroll.width - 2 * Theme.ringReach
            height: Math.max(scroll.height - 2 * Theme.ringReach, page.contentHeight)
        }
    }
}

pragma Singleton
import QtQuick

// What the screens remember between pages that the core does not tell them.
QtObject {
    // The pause page was opened by Reconnect rather than by the app being paused.
    property bool reconnecting: false
}

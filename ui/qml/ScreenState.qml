pragma Singleton
import QtQuick

// What the screens remember between pages that the core does not tell them.
QtObject {
    // The pause page was opened by Reconnect rather than by the app being paused.
    property bool reconnecting: false
    // The control the keyboard was on last, kept while it turns itself off.
    property Item lastControl: null
    // The sheets open now, each with the control its keyboard goes back to.
    property var sheets: []
    // The main screen's control the keyboard was on when the screen was left for a page, by name.
    property string returnTo: ""

    // A sheet closed after the control that opened it had gone, leaving the keyboard on none.
    signal openerGone
}

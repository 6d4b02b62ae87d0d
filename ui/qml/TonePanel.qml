import QtQuick

Sheet {
    panel: "p1"
    title: "Tone"

    ToneRow {
        widget: "Slider_BALANCE"
        caption: "BALANCE"
        balance: true
    }
    ToneRow {
        widget: "Slider_TREBLE"
        caption: "TREBLE"
    }
    ToneRow {
        widget: "Slider_BASS"
        caption: "BASS"
    }
}

import QtQuick

Rectangle {
    color: Theme.card
    radius: 18
    border.color: Theme.cardBorder
    border.width: 1
}

import QtQuick
import VivadOzuv.Kit

// The fill and edge of the cards' popovers and the add sheet.
Rectangle {
    radius: 12
    color: Theme.backdropMiddle
    border.width: 0.8
    border.color: Theme.cardStroke
}

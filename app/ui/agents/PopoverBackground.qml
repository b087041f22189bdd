import QtQuick
import VivadOzuv.Kit

// The fill and edge of the cards' popovers and the add sheet.
Rectangle {
    radius: Theme.radius12
    // Opaque: the cards beneath must not read through.
    color: Theme.popoverFill
    border.width: Theme.borderWidth
    border.color: Theme.cardStroke
}

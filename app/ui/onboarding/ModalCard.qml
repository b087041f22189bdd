import QtQuick
import VivadOzuv.Kit

// The card of a modal layer over the studio: a rounded plate with a fine light edge and a deep shadow,
// centred on whole pixels in its parent, sized to its content plus a 22 pt margin on every side.
Item {
    id: card
    default property alias content: holder.data
    readonly property Item contentChild: holder.children.length > 0 ? holder.children[0] : null

    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    height: Math.round((contentChild ? contentChild.implicitHeight : 0) + 2 * holder.anchors.margins)

    BlurredShape {
        anchors.fill: plate
        cornerRadius: Theme.modalRadius
        color: Theme.withOpacity(Theme.black, 0.5)
        radius: 34
        samples: 69
        verticalOffset: 18
    }
    Rectangle {
        id: plate
        anchors.fill: parent
        radius: Theme.modalRadius
        // Opaque: the studio's own texts beneath must not show through the card.
        color: Theme.materialOpaque
    }
    InsideStroke {
        anchors.fill: parent
        radius: Theme.modalRadius
        lineWidth: Theme.borderWidth
        topColor: Theme.whiteAt(0.12)
    }
    MouseArea { anchors.fill: parent } // the card's gaps are not the dim around it
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: Theme.modalPadding
    }
}

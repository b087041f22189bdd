pragma ComponentBehavior: Bound

import QtQuick
import VivadOzuv.Kit

// A frosted container: its content padded on every edge over a faint white wash, outlined by a soft bevel and
// casting a shadow.
Item {
    id: card
    property real padding: 0
    property real radius: Theme.cardRadius
    default property alias content: holder.data
    readonly property Item contentChild: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: (contentChild ? contentChild.implicitWidth : 0) + 2 * padding
    implicitHeight: (contentChild ? contentChild.implicitHeight : 0) + 2 * padding

    // The shadow of the wash; the wash is drawn twice, as the card has always been drawn.
    BlurredShape {
        anchors.fill: parent
        cornerRadius: card.radius
        fill: [Theme.whiteAt(0.055), Theme.whiteAt(0.022)]
        verticalFill: true
        color: Theme.withOpacity(Theme.black, 0.28)
        radius: 16
        samples: 33
        verticalOffset: 8
    }
    Repeater {
        model: 2
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.whiteAt(0.055) }
                GradientStop { position: 1; color: Theme.whiteAt(0.022) }
            }
        }
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: card.padding
    }
    InsideStroke {
        anchors.fill: parent
        radius: card.radius
        lineWidth: Theme.borderWidth
        topColor: Theme.whiteAt(0.13)
        bottomColor: Theme.whiteAt(0.035)
    }
}

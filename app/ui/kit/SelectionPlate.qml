import QtQuick
import VivadOzuv.Kit

// The rounded plate under a selectable tile: a faint white fill and a thin neutral edge, or, when selected, a
// sky-tinted fill and a sky edge drawn inside the shape. The tile gives the opacities its design asks for.
Item {
    id: plate
    required property bool selected
    property real radius: Theme.radius12
    property real selectedFillOpacity: 0.05
    property real idleFillOpacity: 0.025
    property real selectedEdgeOpacity: 0.45
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: plate.radius
        color: plate.selected ? Theme.withOpacity(Theme.brandSky, plate.selectedFillOpacity)
                              : Theme.whiteAt(plate.idleFillOpacity)
    }
    InsideStroke {
        anchors.fill: parent
        radius: plate.radius
        lineWidth: plate.selected ? Theme.selectedBorderWidth : Theme.borderWidth
        topColor: plate.selected ? Theme.withOpacity(Theme.brandSky, plate.selectedEdgeOpacity) : Theme.cardFill
    }
}

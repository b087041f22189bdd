pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit

// The pointer zone's ribbon curve stroked along a gradient from the bottom-left to the top-right corner
// (`colorStops`), with round ends, optionally blurred. The curve is drawn in short pieces, each in the gradient's
// colour at its place.
Item {
    id: stroke
    property var colorStops: []
    property real lineWidth: 2
    property real blur: 0
    readonly property var pieces: Kit.ribbonPieces(width, height, 16)
    Accessible.ignored: true

    Item {
        anchors.fill: parent
        visible: stroke.blur <= 0
        Repeater {
            model: stroke.blur > 0 ? [] : stroke.pieces
            Shape {
                id: piece
                required property ribbonPiece modelData
                required property int index
                anchors.fill: parent
                ShapePath {
                    strokeWidth: stroke.lineWidth
                    strokeColor: Kit.gradientColorAt(stroke.colorStops, piece.modelData.position)
                    fillColor: "transparent"
                    capStyle: piece.index === 0 || piece.index === stroke.pieces.length - 1 ? ShapePath.RoundCap : ShapePath.FlatCap
                    PathSvg { path: piece.modelData.path }
                }
            }
        }
    }
    // A blurred ribbon is drawn once per size and look on the processor: no effect, shader or render pass.
    BlurredShape {
        anchors.fill: parent
        visible: stroke.blur > 0
        ribbon: true
        shadow: false
        fill: stroke.colorStops
        lineWidth: stroke.lineWidth
        deviation: stroke.blur * 0.4
    }
}

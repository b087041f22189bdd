import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import VivadOzuv.Kit

// The pointer zone's ribbon curve stroked along a gradient from the bottom-left to the top-right corner
// (`colorStops`), with round ends, optionally blurred. The curve is drawn in short pieces, each in the gradient's
// colour at its place.
Item {
    id: ribbon
    property var colorStops: []
    property real lineWidth: 2
    property real blur: 0
    readonly property var pieces: Kit.ribbonPieces(width, height, 16)
    Accessible.ignored: true

    Item {
        id: strokes
        anchors.fill: parent
        visible: ribbon.blur <= 0
        Repeater {
            model: ribbon.pieces
            Shape {
                required property ribbonPiece modelData
                required property int index
                anchors.fill: parent
                ShapePath {
                    strokeWidth: ribbon.lineWidth
                    strokeColor: Kit.gradientColorAt(ribbon.colorStops, modelData.position)
                    fillColor: "transparent"
                    capStyle: index === 0 || index === ribbon.pieces.length - 1 ? ShapePath.RoundCap : ShapePath.FlatCap
                    PathSvg { path: modelData.path }
                }
            }
        }
    }
    // Made only for a blurred ribbon: the blur is costly to build.
    Loader {
        anchors.fill: parent
        active: ribbon.blur > 0
        sourceComponent: Effects.FastBlur {
            source: strokes
            radius: 2 * ribbon.blur
            transparentBorder: true
        }
    }
}

import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit

// A glossy swatch of a palette: a capsule through the palette's colours from left to right, with a fine outline
// and a sheen on its upper half.
Item {
    id: bar
    required property var colors
    property real barHeight: Theme.paletteBarHeight
    implicitHeight: barHeight
    height: barHeight
    readonly property string outline: Kit.roundedRectPathData(width, height, height / 2)
    Accessible.ignored: true

    ShapeHolder {
        sourceComponent: Shape {
            ShapePath {
                strokeWidth: -1
                fillGradient: SpreadGradient {
                    x1: 0; y1: 0; x2: bar.width; y2: 0
                    colorStops: Kit.paletteStops(bar.colors)
                }
                PathSvg { path: bar.outline }
            }
            ShapePath {
                strokeWidth: -1
                fillRule: ShapePath.OddEvenFill
                fillColor: Theme.whiteAt(0.14)
                PathSvg { path: Kit.insideStrokePathData(bar.width, bar.height, bar.height / 2, 0.6) }
            }
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 0; y2: bar.height
                    GradientStop { position: 0; color: Theme.whiteAt(0.22) }
                    GradientStop { position: 1; color: Theme.whiteAt(0) }
                }
                PathSvg { path: bar.outline }
            }
        }
    }
}

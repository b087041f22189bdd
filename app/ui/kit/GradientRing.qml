import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit

// A rounded rectangle's outline drawn inside its edge in a diagonal gradient (top-left to bottom-right) through
// `colorStops`.
Item {
    id: ring
    property real radius: 0
    property real lineWidth: 1
    property var colorStops: []
    Accessible.ignored: true

    ShapeHolder {
        sourceComponent: Shape {
            ShapePath {
                strokeWidth: -1
                fillRule: ShapePath.OddEvenFill
                fillGradient: SpreadGradient {
                    x1: 0; y1: 0; x2: ring.width; y2: ring.height
                    colorStops: ring.colorStops
                }
                PathSvg { path: Kit.insideStrokePathData(ring.width, ring.height, ring.radius, ring.lineWidth) }
            }
        }
    }
}

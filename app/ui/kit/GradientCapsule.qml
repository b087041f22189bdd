import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit

// A capsule (or rounded rectangle) filled with a diagonal gradient from its top-left to its bottom-right corner
// through `stops`, outlined inside its edge.
Item {
    id: shape
    property real radius: height / 2
    property var stops: []
    property color stroke: "transparent"
    property real lineWidth: 0
    Accessible.ignored: true

    ShapeHolder {
        sourceComponent: Shape {
            ShapePath {
                strokeWidth: -1
                fillGradient: SpreadGradient {
                    x1: 0; y1: 0; x2: shape.width; y2: shape.height
                    colorStops: shape.stops
                }
                PathSvg { path: Kit.roundedRectPathData(shape.width, shape.height, shape.radius) }
            }
            ShapePath {
                strokeWidth: -1
                fillRule: ShapePath.OddEvenFill
                fillColor: shape.lineWidth > 0 ? shape.stroke : "transparent"
                PathSvg { path: Kit.insideStrokePathData(shape.width, shape.height, shape.radius, shape.lineWidth) }
            }
        }
    }
}

import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit

// A rounded rectangle's outline drawn inside its edge (the shape keeps its size), in a colour or a vertical
// gradient from `topColor` to `bottomColor`.
Item {
    id: stroke
    property real radius: 0
    property real lineWidth: 1
    property color topColor: "transparent"
    property color bottomColor: topColor
    Accessible.ignored: true

    ShapeHolder {
        sourceComponent: Shape {
            ShapePath {
                strokeWidth: -1
                fillRule: ShapePath.OddEvenFill
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 0; y2: stroke.height
                    GradientStop { position: 0; color: stroke.topColor }
                    GradientStop { position: 1; color: stroke.bottomColor }
                }
                PathSvg { path: Kit.insideStrokePathData(stroke.width, stroke.height, stroke.radius, stroke.lineWidth) }
            }
        }
    }
}

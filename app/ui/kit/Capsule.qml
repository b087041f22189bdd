import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit

// A rounded shape (a capsule by default) filled in one colour and outlined inside its edge, solid or dashed.
Item {
    id: capsule
    property real radius: height / 2
    property color fill: "transparent"
    property color stroke: "transparent"
    property real lineWidth: 0.8
    // Dashes as [drawn, gap] in points; empty for a solid outline.
    property var dashes: []
    readonly property string outline: Kit.roundedRectPathData(width, height, radius)
    Accessible.ignored: true

    ShapeHolder {
        sourceComponent: Shape {
            ShapePath {
                strokeWidth: -1
                fillColor: capsule.fill
                PathSvg { path: capsule.outline }
            }
            ShapePath {
                // A dashed outline follows the edge inset by half its width, so it stays inside the shape.
                strokeWidth: capsule.dashes.length > 0 ? capsule.lineWidth : -1
                strokeColor: capsule.stroke
                strokeStyle: ShapePath.DashLine
                dashPattern: capsule.dashes.length > 0
                             ? [capsule.dashes[0] / capsule.lineWidth, capsule.dashes[1] / capsule.lineWidth] : [1, 0]
                fillColor: "transparent"
                PathSvg {
                    path: capsule.dashes.length > 0
                          ? Kit.insetRoundedRectPathData(capsule.width, capsule.height, capsule.radius, capsule.lineWidth / 2)
                          : ""
                }
            }
            ShapePath {
                strokeWidth: -1
                fillRule: ShapePath.OddEvenFill
                fillColor: capsule.dashes.length > 0 ? "transparent" : capsule.stroke
                PathSvg { path: Kit.insideStrokePathData(capsule.width, capsule.height, capsule.radius, capsule.lineWidth) }
            }
        }
    }
}

import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit
import VivadOzuv.Agents

// The tile of a built-in agent tool (an AgentTool, e.g. AgentTool.Claude): the tool's symbol on a wash of its
// palette's first colour.
Item {
    id: glyph
    required property int tool
    property real size: Theme.glyphSize
    readonly property color accent: AgentLooks.accent(tool)
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    ShapeHolder {
        sourceComponent: Shape {
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: glyph.size; y2: glyph.size
                    GradientStop { position: 0; color: Theme.withOpacity(glyph.accent, 0.16) }
                    GradientStop { position: 1; color: Theme.whiteAt(0.035) }
                }
                // The tile's own corner (0.3 of the side) lies within the clip's (0.28), so no clip is needed.
                PathSvg { path: Kit.roundedRectPathData(glyph.size, glyph.size, 0.3 * glyph.size) }
            }
        }
    }
    Symbol {
        anchors.centerIn: parent
        symbol: AgentLooks.symbol(glyph.tool)
        size: 0.44 * glyph.size
        color: Theme.whiteAt(0.9)
    }
    InsideStroke {
        anchors.fill: parent
        radius: 0.28 * glyph.size
        lineWidth: Theme.glyphBorderWidth
        topColor: Theme.withOpacity(glyph.accent, 0.28)
    }
}

import QtQuick
import QtQuick.Controls.impl
import QtQuick.Shapes
import VivadOzuv.Kit

// The cursor-ribbon zone: a ribbon of light trailing to the pointer's arrow, wide and bright when on; it shimmers
// briefly when the canvas asks. Its hit area is the whole 108 × 74 rectangle.
ZoneButton {
    id: zone
    required property color firstAccent
    required property bool shimmer
    required property bool reduceMotion
    surface: Surface.Pointer
    width: 108
    height: 74

    readonly property color a: firstAccent
    readonly property var ribbonStops: [
        { position: 0, color: Theme.withOpacity(a, 0) },
        { position: 1 / 3, color: Theme.withOpacity(a, isOn ? 0.38 : 0.1) },
        { position: 2 / 3, color: Theme.withOpacity(a, isOn ? 0.88 : 0.24) },
        { position: 1, color: Theme.whiteAt(isOn ? 0.95 : 0.28) }
    ]
    readonly property var highlightStops: [
        { position: 0, color: Theme.whiteAt(0) },
        { position: 0.5, color: Theme.withOpacity(a, isOn ? 0.55 : 0.14) },
        { position: 1, color: Theme.whiteAt(isOn ? 0.98 : 0.32) }
    ]
    // The glow's opacity: held under reduced motion, raised while shimmering.
    readonly property real glowOpacity: !isOn ? 0.45 : reduceMotion ? 0.85 : shimmer ? 0.95 : 0.72

    RibbonStroke {
        objectName: "ribbonGlow"
        anchors.fill: parent
        colorStops: zone.ribbonStops
        lineWidth: zone.isOn ? 10 : 5
        blur: zone.isOn ? 5.2 : 2.2
        opacity: zone.glowOpacity
        Behavior on opacity { NumberAnimation { duration: Theme.shimmerDuration; easing.type: Easing.OutQuad } }
    }
    RibbonStroke {
        anchors.fill: parent
        colorStops: zone.ribbonStops
        lineWidth: zone.isOn ? 3.4 : 2.0
    }
    RibbonStroke {
        anchors.fill: parent
        colorStops: zone.highlightStops
        lineWidth: zone.isOn ? 1.45 : 0.9
    }
    // The tip at the curve's end.
    Shape {
        id: tip
        readonly property real side: zone.isOn ? 11 : 7
        x: 78 - side / 2
        y: 22 - side / 2
        width: side
        height: side
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: zone.isOn ? 5.5 : 3.5; centerY: centerX; centerRadius: centerX
                focalX: centerX; focalY: centerX; focalRadius: 0
                GradientStop { position: 0; color: Theme.whiteAt(zone.isOn ? 0.85 : 0.22) }
                GradientStop { position: 0.5; color: Theme.withOpacity(zone.a, zone.isOn ? 0.45 : 0.08) }
                GradientStop { position: 1; color: Theme.withOpacity(zone.a, 0) }
            }
            PathSvg { path: Kit.roundedRectPathData(tip.side, tip.side, tip.side / 2) }
        }
    }
    // The arrow's soft shadow: the arrow in black a pixel lower, drawn at half its size and scaled back up, which
    // softens it as a small blur would (a blur effect builds its shader while the studio opens, and the shader
    // compiler then keeps megabytes for the rest of the process's life).
    IconImage {
        objectName: "cursorShadow"
        readonly property real side: arrow.size * Theme.symbolScale
        width: side
        height: side
        x: arrow.x + (arrow.width - width) / 2
        y: arrow.y + (arrow.height - height) / 2 + 1
        source: Kit.symbolSource("cursorarrow")
        sourceSize: Qt.size(Math.ceil(side / 2), Math.ceil(side / 2))
        smooth: true
        color: Theme.withOpacity(Theme.black, 0.55)
    }
    Symbol {
        id: arrow
        symbol: "cursorarrow"
        size: Theme.symbol9_5
        x: 82 - size / 2
        y: 26 - size / 2
        color: zone.isOn ? Theme.white : Theme.textSecondary
    }
}

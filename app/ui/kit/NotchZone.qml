import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit

// The camera-notch zone: the housing's outline with its lens, lit in the accent gradient when on. Its hit area is
// the whole (n + 34) × 37 rectangle it is given.
ZoneButton {
    id: zone
    required property real notchWidth
    required property var accentStops
    required property color firstAccent
    readonly property real notchHeight: 15
    surface: Surface.Notch

    ZoneGlow {
        anchors.fill: art
        source: art
        notch: true
        cornerRadius: 0.46 * zone.notchHeight
        active: zone.isOn
        accent: zone.firstAccent
    }
    Item {
        id: art
        anchors.centerIn: parent
        width: zone.notchWidth
        height: zone.notchHeight
        scale: zone.isOn ? 1.02 : 1
        Behavior on scale { NumberAnimation { duration: Theme.springDuration; easing.type: Easing.OutCubic } }

        Shape {
            id: housing
            anchors.fill: parent
            readonly property string outline: Kit.notchPathData(width, height, 0.46 * zone.notchHeight)
            ShapePath {
                strokeWidth: -1
                fillGradient: SpreadGradient {
                    x1: 0; y1: 0; x2: zone.notchWidth; y2: zone.notchHeight
                    colorStops: zone.isOn ? zone.accentStops
                                          : [{ position: 0, color: Theme.notchOff }, { position: 1, color: Theme.notchOff }]
                }
                PathSvg { path: housing.outline }
            }
            ShapePath {
                strokeWidth: 0.8
                strokeColor: Theme.whiteAt(zone.isOn ? 0.5 : zone.isHovered ? 0.3 : 0.1)
                fillColor: "transparent"
                PathSvg { path: housing.outline }
            }
        }
        // The lens.
        Shape {
            anchors.centerIn: parent
            width: 4.6
            height: 4.6
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: 2.3; centerY: 2.3; centerRadius: 4
                    focalX: 2.3; focalY: 2.3; focalRadius: 0.5
                    GradientStop { position: 0; color: Theme.lensLight }
                    GradientStop { position: 1; color: Theme.lensDark }
                }
                PathSvg { path: Kit.roundedRectPathData(4.6, 4.6, 2.3) }
            }
        }
        InsideStroke {
            anchors.centerIn: parent
            width: 4.6
            height: 4.6
            radius: 2.3
            lineWidth: 0.4
            topColor: Theme.whiteAt(zone.isOn ? 0.55 : 0.15)
        }
    }
}

import QtQuick
import QtQuick.Shapes
import VivadOzuv.Kit

// The device picture's passive layers: the lid with its bevel, shadow and sheen, and the screen panel with its
// tint, highlight line and three status dots. `geometry` is Kit.laptopPicture's answer.
Item {
    id: lid
    required property laptopPicture geometry
    required property color firstAccent
    readonly property real d: geometry.lidWidth
    readonly property real lidHeight: geometry.lidHeight
    readonly property real iw: geometry.screenWidth
    readonly property real ih: geometry.screenHeight
    Accessible.ignored: true

    BlurredShape {
        anchors.fill: body
        cornerRadius: 17
        color: Theme.withOpacity(Theme.black, 0.6)
        radius: 26
        samples: 53
        verticalOffset: 16
    }
    Shape {
        id: body
        width: lid.d
        height: lid.lidHeight
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: lid.d; y2: lid.lidHeight
                GradientStop { position: 0; color: Theme.lidLight }
                GradientStop { position: 0.5; color: Theme.lidMiddle }
                GradientStop { position: 1; color: Theme.lidDark }
            }
            PathSvg { path: Kit.roundedRectPathData(lid.d, lid.lidHeight, 17) }
        }
    }
    InsideStroke {
        width: lid.d
        height: lid.lidHeight
        radius: 17
        topColor: Theme.whiteAt(0.2)
        bottomColor: Theme.whiteAt(0.04)
    }
    // The sheen, from the top-left corner to the centre.
    Shape {
        width: lid.d
        height: lid.lidHeight
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: lid.d / 2; y2: lid.lidHeight / 2
                GradientStop { position: 0; color: Theme.whiteAt(0.07) }
                GradientStop { position: 1; color: Theme.whiteAt(0) }
            }
            PathSvg { path: Kit.roundedRectPathData(lid.d, lid.lidHeight, 17) }
        }
    }

    // The screen panel.
    Item {
        x: 14
        y: 18
        width: lid.iw
        height: lid.ih
        Shape {
            id: panelFill
            anchors.fill: parent
            readonly property string outline: Kit.roundedRectPathData(width, height, 7)
            ShapePath {
                strokeWidth: -1
                fillColor: Theme.material
                PathSvg { path: panelFill.outline }
            }
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: 0; centerY: 0; centerRadius: 0.9 * lid.iw
                    focalX: 0; focalY: 0; focalRadius: 2
                    GradientStop { position: 0; color: Theme.withOpacity(lid.firstAccent, 0.12) }
                    GradientStop { position: 1; color: Theme.withOpacity(lid.firstAccent, 0) }
                }
                PathSvg { path: panelFill.outline }
            }
        }
        Rectangle {
            x: 7
            width: parent.width - 14
            height: 0.8
            color: Theme.whiteAt(0.1)
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 5
            spacing: 2.5
            Repeater {
                model: [0.18, 0.14, 0.10]
                Rectangle {
                    required property real modelData
                    width: 1.8
                    height: 1.8
                    radius: 0.9
                    color: Theme.whiteAt(modelData)
                }
            }
        }
        InsideStroke {
            anchors.fill: parent
            radius: 7
            topColor: Theme.whiteAt(0.28)
            bottomColor: Theme.whiteAt(0.04)
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import VivadOzuv.Kit

// The screen-edge zone of the device picture: the blurred glow band, the outline, the edge marks and the four hit
// strips along the inside of the screen's edges, all for the "bezel" surface.
Item {
    id: edge
    required property laptopPicture geometry
    required property bool isOn
    required property var accentStops
    required property color firstAccent
    required property SurfaceCanvasState canvasState
    readonly property bool hovered: canvasState.hasHovered && canvasState.hovered === Surface.Bezel
    signal toggled()

    // The glow band: a wide accent outline, blurred.
    Item {
        id: band
        x: 14
        y: 18
        width: edge.geometry.screenWidth
        height: edge.geometry.screenHeight
        opacity: !edge.isOn ? 0 : edge.hovered ? 0.95 : 0.78
        visible: opacity > 0
        ZoneGlow {
            anchors.fill: parent
            source: bandRing
            cornerRadius: 7
            outline: edge.accentStops
            lineWidth: 8
            active: edge.isOn
            accent: edge.firstAccent
        }
        GradientRing {
            id: bandRing
            anchors.fill: parent
            radius: 7
            lineWidth: 8
            colorStops: edge.accentStops
            visible: false
        }
        BlurredShape {
            anchors.fill: parent
            cornerRadius: 7
            outline: edge.accentStops
            lineWidth: 8
            shadow: false
            deviation: 2.2
        }
    }

    // The outline: the accent when on, a dashed faint white when off.
    GradientRing {
        x: 14
        y: 18
        width: edge.geometry.screenWidth
        height: edge.geometry.screenHeight
        visible: edge.isOn
        radius: 7
        lineWidth: 1.5
        colorStops: edge.accentStops
    }
    Capsule {
        x: 14
        y: 18
        width: edge.geometry.screenWidth
        height: edge.geometry.screenHeight
        visible: !edge.isOn
        radius: 7
        stroke: Theme.whiteAt(edge.hovered ? 0.32 : 0.13)
        lineWidth: 1
        dashes: [4, 6]
    }

    // The edge marks, over an accent shadow when on or hovered; a mark over its shadow is drawn twice, as it has
    // always been drawn.
    Item {
        id: marks
        anchors.fill: parent
        Repeater {
            model: [edge.geometry.markLeft, edge.geometry.markRight, edge.geometry.markBottom]
            Item {
                id: mark
                required property var modelData
                readonly property bool shadowed: edge.isOn || edge.hovered
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                BlurredShape {
                    anchors.fill: parent
                    visible: mark.shadowed
                    cornerRadius: Math.min(width, height) / 2
                    fill: edge.isOn ? edge.accentStops : [Theme.whiteAt(edge.hovered ? 0.5 : 0.2)]
                    color: Theme.withOpacity(edge.firstAccent, 0.55)
                    radius: 4
                    samples: 9
                }
                Repeater {
                    model: mark.shadowed ? 2 : 1
                    Item {
                        anchors.fill: parent
                        GradientCapsule {
                            anchors.fill: parent
                            visible: edge.isOn
                            stops: edge.accentStops
                        }
                        Rectangle {
                            anchors.fill: parent
                            visible: !edge.isOn
                            radius: Math.min(width, height) / 2
                            color: Theme.whiteAt(edge.hovered ? 0.5 : 0.2)
                        }
                    }
                }
            }
        }
    }
    // The hit strips.
    Repeater {
        model: [edge.geometry.stripTop, edge.geometry.stripBottom, edge.geometry.stripLeft, edge.geometry.stripRight]
        ZoneButton {
            required property var modelData
            required property int index
            objectName: "edgeStrip" + index
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            surface: Surface.Bezel
            isOn: edge.isOn
            canvasState: edge.canvasState
            onClicked: edge.toggled()
        }
    }
}

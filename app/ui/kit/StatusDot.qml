pragma ComponentBehavior: Bound

import QtQuick
import VivadOzuv.Kit

// A small live indicator: a dot in `color` that swells and glows while `glowing`.
Item {
    id: dot
    required property color color
    property bool glowing: false
    property real size: Theme.statusDotSize
    implicitWidth: size
    implicitHeight: size
    scale: glowing ? 1.18 : 1
    Accessible.ignored: true

    Behavior on scale { NumberAnimation { duration: Theme.dotDuration; easing.type: Easing.InOutQuad } }

    // The glow; the disc is drawn twice, as the dot has always been drawn.
    BlurredShape {
        anchors.fill: parent
        cornerRadius: width / 2
        fill: [dot.color]
        color: Theme.withOpacity(dot.color, dot.glowing ? 0.95 : 0.3)
        radius: dot.glowing ? 7 : 2
        samples: 17
        Behavior on radius { NumberAnimation { duration: Theme.dotDuration; easing.type: Easing.InOutQuad } }
        Behavior on color { ColorAnimation { duration: Theme.dotDuration; easing.type: Easing.InOutQuad } }
    }
    // Drawn as shapes: a rectangle this small, at a fractional size, is painted nearly square on the processor.
    Repeater {
        model: 2
        Capsule {
            anchors.fill: parent
            fill: dot.color
        }
    }
    InsideStroke {
        anchors.fill: parent
        radius: width / 2
        lineWidth: 0.5
        topColor: Theme.whiteAt(0.35)
    }
}

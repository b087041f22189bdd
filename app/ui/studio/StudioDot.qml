import QtQuick
import VivadOzuv.Kit

// A small status dot, lit with a soft halo while `glowing`.
Item {
    id: dot
    property color color: Theme.textTertiary
    property bool glowing: false
    property real size: 6

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.centerIn: parent
        visible: dot.glowing
        width: dot.size * 2.4
        height: width
        radius: width / 2
        color: Theme.withOpacity(dot.color, 0.22)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: dot.color
        opacity: dot.glowing ? 1 : 0.75
    }
}

import QtQuick
import VivadOzuv.Kit

// A rounded panel of the iPhone room: its content inset on all sides, a fill and an outline drawn inside.
Item {
    id: panel
    property real inset: 8
    property color fill: Theme.whiteAt(0.025)
    property color stroke: Theme.cardFill
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 2 * inset
    implicitHeight: holder.childrenRect.height + 2 * inset

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius8
        color: panel.fill
        border.width: Theme.borderWidth
        border.color: panel.stroke
    }
    Item {
        id: holder
        x: panel.inset
        y: panel.inset
        width: panel.width - 2 * panel.inset
        height: panel.height - 2 * panel.inset
    }
}

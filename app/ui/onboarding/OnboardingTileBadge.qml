import QtQuick
import VivadOzuv.Kit

// The check on a tool tile's icon: a filled check in `color` on a dark disc one point smaller on each side.
Item {
    id: badge
    required property color color
    implicitWidth: Theme.tileBadgeSize
    implicitHeight: Theme.tileBadgeSize
    Accessible.ignored: true
    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.space1
        radius: width / 2
        color: Theme.withOpacity(Theme.black, 0.85)
    }
    Symbol {
        anchors.centerIn: parent
        symbol: "checkmark.circle.fill"
        size: Theme.symbol9_5
        color: badge.color
    }
}

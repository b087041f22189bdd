import QtQuick
import VivadOzuv.Kit

// The application's mark at the head of the rail: its icon artwork, or a drawn square while none ships.
Item {
    id: mark
    property real size: 24
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Theme.withOpacity(Theme.brandSky, 0.2)
        Symbol {
            anchors.centerIn: parent
            symbol: "circle.hexagongrid"
            size: 10
            color: Theme.brandSky
        }
    }
}

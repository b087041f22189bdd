import QtQuick
import VivadOzuv.Kit

// The small power badge beside the Open at Login choices: a sky-tinted rounded square with the power symbol.
Rectangle {
    property real side: Theme.badgeTileSize
    property real symbolSize: Theme.symbol11
    implicitWidth: side
    implicitHeight: side
    radius: Theme.radius8
    color: Theme.withOpacity(Theme.brandSky, 0.1)
    Accessible.ignored: true

    Symbol {
        anchors.centerIn: parent
        symbol: "power"
        size: parent.symbolSize
        color: Theme.brandSky
    }
}

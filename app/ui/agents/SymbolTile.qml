import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// A selectable icon tile of the harness symbols.
AbstractButton {
    id: tile
    required property string symbol
    required property bool selected
    property real tileWidth: Theme.symbolTileWidth
    property real tileHeight: Theme.symbolTileHeight

    implicitWidth: tileWidth
    implicitHeight: tileHeight
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Icon ") + symbol
    Accessible.selected: selected
    Accessible.onPressAction: tile.clicked()
    ToolTip.visible: hovered
    ToolTip.text: symbol

    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            symbol: tile.symbol
            size: Theme.symbol11
            color: tile.selected ? Theme.brandSky : Theme.textSecondary
        }
    }
    background: Rectangle {
        radius: Theme.radius6
        color: tile.selected ? Theme.withOpacity(Theme.brandSky, 0.14) : Theme.whiteAt(0.04)
        border.width: Theme.borderWidth
        border.color: tile.selected ? Theme.withOpacity(Theme.brandSky, 0.45) : Theme.cardFill
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    FocusRing {}
    Keys.onReturnPressed: tile.clicked()
    Keys.onEnterPressed: tile.clicked()
}

import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import VivadOzuv.Kit

// A design symbol drawn by its icon from the kit's icon table, tinted in one colour. It takes the room of a
// `size` square in a layout; the icon is drawn larger than that square by `Theme.symbolScale`, since the icons
// leave a margin of about a sixth of their side around the glyph (they are made for a 16 px grid), while a
// symbol "at 11.5 pt" means a glyph of about that size.
Item {
    id: item
    required property string symbol
    property real size: Theme.symbol12
    property alias color: glyph.color
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    // Laid out at its drawn size: a row that holds a symbol is no taller than its text (the selected palette
    // card's bar moved down when it was).
    Layout.preferredWidth: size
    Layout.preferredHeight: size
    Accessible.ignored: true

    IconImage {
        id: glyph
        readonly property real side: Math.min(item.width, item.height) * Theme.symbolScale
        anchors.centerIn: parent
        width: side
        height: side
        source: Kit.symbolSource(item.symbol)
        sourceSize: Qt.size(Math.ceil(side * 2), Math.ceil(side * 2))
        fillMode: Image.PreserveAspectFit
    }
}

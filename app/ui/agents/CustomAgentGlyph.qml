import QtQuick
import VivadOzuv.Kit

// The tile of a custom harness: its symbol on a rounded square tinted with its accent.
Item {
    id: glyph
    required property string symbolName
    required property color accent
    property real size: Theme.glyphSize

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: 0.28 * glyph.size
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.withOpacity(glyph.accent, 0.2) }
            GradientStop { position: 1; color: Theme.whiteAt(0.035) }
        }
        border.width: Theme.glyphBorderWidth
        border.color: Theme.withOpacity(glyph.accent, 0.3)
    }
    Symbol {
        anchors.centerIn: parent
        symbol: glyph.symbolName
        size: 0.44 * glyph.size
        color: Theme.whiteAt(0.9)
    }
}

import QtQuick
import VivadOzuv.Kit

// One application-icon finish: its image fitted into the square, or a dashed placeholder when the image is
// missing or unreadable.
Item {
    id: glyph
    // The finish's image; empty when there is none.
    required property url source
    property real size: Theme.finishGlyphSize
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 0.22 * glyph.size
        clip: true
        color: image.status === Image.Ready ? "transparent" : Theme.whiteAt(0.07)

        Image {
            id: image
            anchors.fill: parent
            source: glyph.source
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            sourceSize: Qt.size(glyph.size * 2, glyph.size * 2)
        }
        Symbol {
            objectName: "iconFinishPlaceholder"
            anchors.centerIn: parent
            visible: image.status !== Image.Ready
            symbol: "app.dashed"
            size: 0.34 * glyph.size
            color: Theme.textSecondary
        }
    }
}

import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Store

// The studio's root: the backdrop under the studio's content.
Item {
    id: root

    StudioBackdrop {
        anchors.fill: parent
    }
}

import QtQuick
import QtQuick.Controls.Basic
import VivadOzuv.Kit

// A popup menu in the studio's look: an opaque raised card with a hairline border, items in the kit's type. It
// closes when the control that opened it leaves the screen (the user went to another room).
Menu {
    id: menu
    padding: Theme.space4
    font: Theme.body12
    implicitWidth: Math.max(Theme.menuWidth, contentItem.implicitWidth + leftPadding + rightPadding)
    background: Rectangle {
        implicitWidth: Theme.menuWidth
        radius: Theme.menuRadius
        color: Theme.menuFill
        border.color: Theme.cardStroke
        border.width: Theme.hairline
    }
    delegate: StudioMenuItem {}

    readonly property Connections anchorWatch: Connections {
        target: menu.parent
        function onVisibleChanged() {
            if (!menu.parent.visible)
                menu.close()
        }
    }
}

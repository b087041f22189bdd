import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import VivadOzuv.Kit

// A popup menu in the studio's look: an opaque raised card with a hairline border, items in the kit's type. It
// closes when the control that opened it leaves the screen (the user went to another room). Closed, it gives the
// keyboard focus back to that control (with its ring when the keyboard opened it), unless a pick opened something
// that took the focus: otherwise the window would keep it and Tab would start again from the top.
Menu {
    id: menu
    property bool anchorHadFocus: false
    property bool openedFromKeyboard: false
    onAboutToShow: {
        anchorHadFocus = parent !== null && parent.activeFocus === true
        openedFromKeyboard = (parent as T.Control)?.visualFocus === true
    }
    onClosed: {
        const anchor = menu.parent
        if (!anchorHadFocus || !anchor || !anchor.visible)
            return
        const window = anchor.Window
        if (window.activeFocusItem && window.activeFocusItem !== window.contentItem)
            return
        anchor.forceActiveFocus(openedFromKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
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

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import VivadOzuv.Kit
import VivadOzuv.Agents

// A card's popover: under the control that opens it, opaque, closed by Escape or a press outside. It holds the
// keyboard focus while open, so that Tab walks its controls and Escape reaches it however it was opened, and gives
// the focus back to its control on closing. It closes when its control leaves the screen (the user went to another
// room), so it never stays over a room it does not belong to.
Popup {
    id: popover
    // Whether the keyboard opened it: its control then gets the focus back with its ring showing.
    property bool openedFromKeyboard: false

    y: parent ? parent.height + 4 : 0
    x: parent ? parent.width - width : 0
    padding: Theme.space14
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: PopoverBackground {}
    onAboutToShow: openedFromKeyboard = (parent as T.Control)?.visualFocus === true
    onClosed: {
        if (parent && parent.visible)
            parent.forceActiveFocus(openedFromKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    readonly property Connections anchorWatch: Connections {
        target: popover.parent
        function onVisibleChanged() {
            if (!popover.parent.visible)
                popover.close()
        }
    }
}

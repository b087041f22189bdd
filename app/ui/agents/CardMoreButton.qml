pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// A card's "more" menu: the ellipsis capsule and its items. `items` lists {id, title, symbol, destructive,
// separatorBefore}; a chosen item is reported by its id once the menu has closed. The menu shows the items as they
// were when it opened: an action that changes them (a disconnect) must not rebuild the menu while it closes, which
// opened it again.
AbstractButton {
    id: more
    required property string label
    required property var items
    signal chosen(string id)
    property var shownItems: []
    property string pendingChoice: ""
    function reportChoice() {
        const id = pendingChoice
        pendingChoice = ""
        if (id !== "") chosen(id)
    }

    implicitWidth: Theme.moreButtonWidth
    implicitHeight: Theme.moreButtonHeight
    hoverEnabled: true
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: label
    Accessible.onPressAction: more.clicked()
    ToolTip.visible: hovered && !menu.visible
    ToolTip.text: label
    onClicked: {
        shownItems = items
        menu.open()
    }

    contentItem: Symbol {
        symbol: "ellipsis"
        size: Theme.symbol10
        color: Theme.textSecondary
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.whiteAt(0.05)
        border.width: Theme.borderWidth
        border.color: Theme.cardFill
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    StudioMenu {
        id: menu
        objectName: "menu"
        y: more.height
        onClosed: more.reportChoice()
        Instantiator {
            model: more.shownItems
            // A divider goes before an item that asks for one (the destructive item).
            delegate: StudioMenuItem {
                id: item
                objectName: "menu_" + modelData.id
                required property var modelData
                text: modelData.title
                symbol: modelData.symbol || ""
                destructive: modelData.destructive === true
                onTriggered: {
                    more.pendingChoice = modelData.id
                    // A click may have closed the menu before this handler runs; an accessibility press does not.
                    if (menu.visible) menu.close()
                    else more.reportChoice()
                }
            }
            onObjectAdded: (index, object) => more.placeItem(object)
            onObjectRemoved: (index, object) => more.dropItem(object)
        }
    }
    Component {
        id: dividerComponent
        StudioMenuSeparator {}
    }
    property var dividers: []
    function placeItem(object) {
        if (object.modelData.separatorBefore === true) {
            const divider = dividerComponent.createObject(more)
            dividers.push({ item: object, divider: divider })
            menu.addItem(divider)
        }
        menu.addItem(object)
    }
    function dropItem(object) {
        for (let i = 0; i < dividers.length; ++i) {
            if (dividers[i].item === object) {
                menu.removeItem(dividers[i].divider)
                dividers.splice(i, 1)
                break
            }
        }
        menu.removeItem(object)
    }
    FocusRing {}
    Keys.onReturnPressed: more.clicked()
    Keys.onEnterPressed: more.clicked()
}

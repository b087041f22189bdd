import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// A card's "more" menu: the ellipsis capsule and its items. `items` lists {id, title, symbol, destructive,
// separatorBefore}; a chosen item is reported by its id once the menu has closed. The menu shows the items as they
// were when it opened: an action that changes them (a disconnect) never rebuilds the menu under the closing menu.
AbstractButton {
    id: more
    required property string label
    required property var items
    signal chosen(string id)
    property var shownItems: []
    property string pendingChoice: ""

    implicitWidth: 24
    implicitHeight: 22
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
        size: 10
        color: Theme.textSecondary
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.whiteAt(0.05)
        border.width: 0.8
        border.color: Theme.cardFill
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Menu {
        id: menu
        objectName: "menu"
        y: more.height
        onClosed: {
            const id = more.pendingChoice
            more.pendingChoice = ""
            if (id !== "") more.chosen(id)
        }
        Instantiator {
            model: more.shownItems
            delegate: MenuItem {
                id: item
                objectName: "menu_" + modelData.id
                required property var modelData
                text: modelData.title
                icon.source: Kit.symbolSource(modelData.symbol)
                icon.color: Theme.textSecondary
                icon.width: 12
                icon.height: 12
                // The divider before the destructive item.
                Rectangle {
                    visible: item.modelData.separatorBefore === true
                    width: parent.width
                    height: 1
                    color: Theme.cardStroke
                }
                Accessible.name: modelData.title
                Accessible.onPressAction: item.triggered()
                onTriggered: {
                    more.pendingChoice = modelData.id
                    menu.close() // a click closes it already; an accessibility press does not
                }
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}

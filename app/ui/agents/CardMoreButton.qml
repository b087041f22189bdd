import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// A card's "more" menu: the ellipsis capsule and its items. `items` lists {id, title, symbol, destructive,
// separatorBefore}; a chosen item is reported by its id.
AbstractButton {
    id: more
    required property string label
    required property var items
    signal chosen(string id)

    implicitWidth: 24
    implicitHeight: 22
    hoverEnabled: true
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: label
    Accessible.onPressAction: more.clicked()
    ToolTip.visible: hovered && !menu.visible
    ToolTip.text: label
    onClicked: menu.open()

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
        Instantiator {
            model: more.items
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
                onTriggered: more.chosen(modelData.id)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}

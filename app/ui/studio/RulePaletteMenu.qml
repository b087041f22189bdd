pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// The compact palette picker of an event rule: a capsule with the palette's first colour, its name and a
// chevron, opening the catalogue (and "Zovaz Default" on the done rule). Stores nothing; reports the pick.
AbstractButton {
    id: picker
    required property int kind // EventKind
    required property string paletteID
    required property var customColors
    signal selected(string paletteID)
    readonly property alias menu: menu

    RulePaletteChoice {
        id: choice
        kind: picker.kind
        paletteID: picker.paletteID
        customColors: picker.customColors
    }

    leftPadding: Theme.space8
    rightPadding: Theme.space8
    topPadding: Theme.space5
    bottomPadding: Theme.space5
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: qsTr("Palette")
    Accessible.description: choice.label
    Accessible.onPressAction: menu.open()
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    onClicked: menu.open()

    background: Rectangle {
        radius: height / 2
        color: Theme.whiteAt(0.04)
        border.color: Theme.cardFill
        border.width: Theme.borderWidth
    }
    contentItem: RowLayout {
        spacing: Theme.space6
        Rectangle {
            objectName: "paletteDot"
            Layout.preferredWidth: Theme.pulseDotSize
            Layout.preferredHeight: Theme.pulseDotSize
            radius: width / 2
            color: choice.dotColor
        }
        Text {
            objectName: "paletteLabel"
            textFormat: Text.PlainText
            text: choice.label
            font: Theme.weighted(Theme.caption9, Font.Medium)
            color: Theme.textSecondary
            maximumLineCount: 1
        }
        Symbol {
            symbol: "chevron.down"
            size: Theme.symbol7
            color: Theme.textTertiary
        }
    }

    StudioMenu {
        id: menu
        objectName: "paletteMenu"
        y: picker.height
    }
    // The entries come and go with the kind; a divider follows an entry that asks for one. The picker owns the
    // dividers it makes: one made without an owner is collected by the script engine and vanishes.
    Instantiator {
        model: choice.entries
        delegate: StudioMenuItem {
            required property rulePaletteEntry modelData
            text: modelData.title
            onTriggered: picker.selected(modelData.id)
        }
        onObjectAdded: (index, item) => {
            menu.addItem(item)
            if (item.modelData.separatorAfter)
                menu.addItem(separator.createObject(picker))
        }
        onObjectRemoved: (index, item) => menu.removeItem(item)
    }
    Component {
        id: separator
        StudioMenuSeparator {}
    }
    FocusRing {}
    Keys.onReturnPressed: menu.open()
    Keys.onEnterPressed: menu.open()
}

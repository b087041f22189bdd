import QtQuick
import QtQuick.Controls.Basic
import VivadOzuv.Kit

// One item of a StudioMenu: an optional symbol and its title; a destructive item is drawn in red.
MenuItem {
    id: item
    property string symbol: ""
    property bool destructive: false
    readonly property color ink: destructive ? Theme.destructive : Theme.textPrimary

    font: Theme.body12
    leftPadding: Theme.space8
    rightPadding: Theme.space12
    topPadding: Theme.space6
    bottomPadding: Theme.space6
    hoverEnabled: true
    Accessible.name: text
    Accessible.onPressAction: item.triggered()
    Keys.onReturnPressed: item.triggered()
    Keys.onEnterPressed: item.triggered()

    contentItem: Row {
        spacing: Theme.space8
        Symbol {
            visible: item.symbol.length > 0
            symbol: item.symbol.length > 0 ? item.symbol : "circle"
            size: Theme.symbol12
            color: item.destructive ? Theme.destructive : Theme.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "title"
            text: item.text
            font: item.font
            color: item.enabled ? item.ink : Theme.textTertiary
            // Titles are our own words; an ampersand in them is a character, not a mnemonic.
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        implicitWidth: Theme.menuWidth - 2 * Theme.space4
        implicitHeight: Theme.menuItemHeight
        radius: Theme.menuRadius - Theme.space4
        color: item.highlighted ? Theme.menuHighlight : "transparent"
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// One folder in the folder picker's list: the folder symbol and its name. A click highlights it (the pick), a
// double click opens it.
AbstractButton {
    id: row
    required property int index
    required property string fileName
    required property url fileUrl
    property bool chosen: false
    signal opened()

    objectName: "folderRow_" + fileName
    implicitHeight: Theme.rowHeight
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: fileName
    Accessible.selected: chosen
    Accessible.onPressAction: row.clicked()
    onDoubleClicked: row.opened()

    contentItem: RowLayout {
        spacing: Theme.space8
        Symbol {
            symbol: "folder"
            size: Theme.symbol13
            color: row.chosen ? Theme.brandSky : Theme.textSecondary
        }
        Text {
            Layout.fillWidth: true
            // Names come from the disk: shown as they are, never read as markup.
            text: row.fileName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.body12
            color: Theme.textPrimary
        }
    }
    leftPadding: Theme.space8
    rightPadding: Theme.space8
    background: Rectangle {
        radius: Theme.menuRadius - Theme.space4
        color: row.chosen ? Theme.menuHighlight : row.hovered ? Theme.whiteAt(0.04) : "transparent"
    }
}

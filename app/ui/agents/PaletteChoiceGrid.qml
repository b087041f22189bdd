pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents

// The palette catalogue as selectable tiles. Holds no selection: it shows `selectedID` and reports presses.
GridLayout {
    id: grid
    required property string selectedID
    required property var customColors
    property int wantedColumns: 2

    signal picked(string paletteID)

    columns: AgentActions.gridColumns(wantedColumns)
    columnSpacing: Theme.space6
    rowSpacing: Theme.space6

    Repeater {
        model: AgentActions.palettes
        delegate: AbstractButton {
            id: tile
            objectName: "palette_" + modelData.id
            required property paletteInfo modelData
            readonly property bool selected: modelData.id === grid.selectedID

            Layout.fillWidth: true
            Layout.minimumWidth: Theme.space10
            hoverEnabled: true
            padding: 0
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name
            Accessible.selected: selected
            Accessible.onPressAction: tile.clicked()
            ToolTip.visible: hovered
            ToolTip.text: modelData.blurb
            onClicked: grid.picked(modelData.id)
            Keys.onReturnPressed: tile.clicked()
            Keys.onEnterPressed: tile.clicked()

            contentItem: ColumnLayout {
                spacing: Theme.space3
                PaletteBar {
                    Layout.fillWidth: true
                    barHeight: Theme.tileBarHeight
                    colors: tile.modelData.id === "custom" ? grid.customColors : tile.modelData.colors
                }
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: tile.modelData.name
                    font: Theme.weighted(Theme.caption9, tile.selected ? Font.DemiBold : Font.Medium)
                    color: tile.selected ? Theme.textPrimary : Theme.textSecondary
                    elide: Text.ElideRight
                }
            }
            leftPadding: Theme.space6
            rightPadding: Theme.space6
            topPadding: Theme.space5
            bottomPadding: Theme.space5
            background: Rectangle {
                radius: Theme.radius7
                color: tile.selected ? Theme.withOpacity(Theme.brandSky, 0.12)
                                     : Theme.whiteAt(0.03)
                border.width: tile.selected ? Theme.selectedBorderWidth : Theme.borderWidth
                border.color: tile.selected ? Theme.withOpacity(Theme.brandSky, 0.45)
                                            : Theme.cardFill
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            FocusRing { controlRadius: Theme.radius7 }
        }
    }
}

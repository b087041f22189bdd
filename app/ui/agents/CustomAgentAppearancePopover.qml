pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents

// A harness's name, icon, palette and colours. Picks save at once; the name on Return and on closing.
CardPopover {
    id: popover
    required property string key
    required property string initialName
    required property string initialSymbol
    required property string initialPalette
    property string name: ""
    property string symbolName: "terminal"
    property string paletteID: "hermes"
    property var wells: ["#38BDF8", "#A855F7"]

    width: Theme.widePopoverWidth
    onAboutToShow: {
        name = initialName
        symbolName = initialSymbol
        paletteID = initialPalette
        wells = AgentActions.customColorSeed(key)
    }
    onClosed: save()

    function save() { AgentActions.saveCustomAppearance(key, name, symbolName, paletteID, wells) }

    contentItem: ColumnLayout {
        spacing: Theme.space9
        RowLayout {
            spacing: Theme.space6
            Text {
                text: qsTr("Customize")
                font: Theme.weighted(Theme.title13, Font.DemiBold)
                color: Theme.textPrimary
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space4 }
            Text {
                textFormat: Text.PlainText
                text: popover.key
                font: Theme.mono10
                color: Theme.textTertiary
            }
        }
        TextField {
            Layout.fillWidth: true
            text: popover.name
            placeholderText: qsTr("Harness name")
            Accessible.name: qsTr("Harness name")
            font: Theme.body12
            color: Theme.textPrimary
            leftPadding: Theme.space8
            rightPadding: Theme.space8
            topPadding: Theme.space6
            bottomPadding: Theme.space6
            background: Rectangle { radius: Theme.radius7; color: Theme.withOpacity(Theme.black, 0.25); border.width: Theme.borderWidth; border.color: Theme.cardFill }
            onTextEdited: popover.name = text
            onAccepted: popover.save()
        }
        RowLayout {
            spacing: Theme.space6
            Repeater {
                model: AgentActions.symbolChoices
                delegate: SymbolTile {
                    required property string modelData
                    symbol: modelData
                    selected: modelData === popover.symbolName
                    tileWidth: Theme.compactSymbolTileWidth
                    tileHeight: Theme.compactSymbolTileHeight
                    onClicked: { popover.symbolName = modelData; popover.save() }
                }
            }
        }
        PaletteChoiceGrid {
            Layout.fillWidth: true
            selectedID: popover.paletteID
            customColors: popover.wells
            wantedColumns: 2
            onPicked: id => {
                popover.paletteID = id
                popover.wells = AgentActions.pickCustomPalette(popover.key, popover.name, popover.symbolName, id, popover.wells)
            }
        }
        Hairline { Layout.fillWidth: true }
        RowLayout {
            spacing: Theme.space8
            ColorWell {
                implicitWidth: Theme.narrowWellWidth
                stroke: Theme.whiteAt(0.3)
                color: popover.wells[0]
                help: qsTr("First glow color")
                onPicked: picked => { const hex = Theme.hexString(picked); popover.wells = [hex, popover.wells[1]]; popover.paletteID = "custom"; popover.save() }
            }
            ColorWell {
                implicitWidth: Theme.narrowWellWidth
                stroke: Theme.whiteAt(0.3)
                color: popover.wells[1]
                help: qsTr("Second glow color")
                onPicked: picked => { const hex = Theme.hexString(picked); popover.wells = [popover.wells[0], hex]; popover.paletteID = "custom"; popover.save() }
            }
            PaletteBar { Layout.fillWidth: true; barHeight: Theme.previewBarHeight; colors: popover.wells }
            StudioButton {
                text: qsTr("Preview")
                variant: ButtonVariant.Ghost
                compact: true
                onClicked: AgentActions.previewColors(popover.wells)
            }
        }
    }
}

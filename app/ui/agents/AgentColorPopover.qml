import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents

// A built-in tool's colour editor: its own palette, a catalogue palette or two custom colours, saved at once.
CardPopover {
    id: popover
    required property int tool // an AgentTool
    required property string agentName
    property var wells: ["#38BDF8", "#A5E1FC"]
    required property agentPaletteState paletteState

    width: Theme.popoverWidth
    onAboutToShow: wells = AgentActions.agentColorSeed(tool)

    contentItem: ColumnLayout {
        spacing: Theme.space10
        RowLayout {
            spacing: Theme.space6
            Text {
                text: qsTr("Glow color")
                font: Theme.weighted(Theme.title13, Font.DemiBold)
                color: Theme.textPrimary
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space4 }
            Text {
                textFormat: Text.PlainText
                text: popover.agentName
                font: Theme.caption9
                color: Theme.textTertiary
            }
        }
        AbstractButton {
            id: defaultRow
            Layout.fillWidth: true
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Default palette")
            Accessible.checked: popover.paletteState.isDefault
            Accessible.onPressAction: defaultRow.clicked()
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Reset ") + popover.agentName + qsTr(" to its own palette")
            onClicked: AgentActions.resetAgentPalette(popover.tool)
            Keys.onReturnPressed: defaultRow.clicked()
            Keys.onEnterPressed: defaultRow.clicked()
            leftPadding: Theme.space7
            rightPadding: Theme.space7
            topPadding: Theme.space5
            bottomPadding: Theme.space5
            background: Rectangle { radius: Theme.radius7; color: Theme.whiteAt(0.03) }
            contentItem: RowLayout {
                spacing: Theme.space6
                Symbol {
                    symbol: popover.paletteState.isDefault ? "checkmark.circle.fill" : "circle"
                    size: Theme.symbol9_5
                    color: popover.paletteState.isDefault ? Theme.brandSky : Theme.textTertiary
                }
                Text {
                    textFormat: Text.PlainText
                    text: qsTr("Default · ") + popover.paletteState.ownName
                    font: Theme.weighted(Theme.caption9, Font.Medium)
                    color: Theme.textSecondary
                }
                Item { Layout.fillWidth: true }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            FocusRing { controlRadius: Theme.radius7 }
        }
        PaletteChoiceGrid {
            Layout.fillWidth: true
            selectedID: popover.paletteState.override
            customColors: popover.wells
            wantedColumns: 2
            onPicked: id => popover.wells = AgentActions.pickAgentPalette(popover.tool, id, popover.wells)
        }
        Hairline { Layout.fillWidth: true }
        RowLayout {
            spacing: Theme.space8
            Text {
                text: qsTr("Custom Colors")
                font: Theme.weighted(Theme.caption9, Font.Medium)
                color: Theme.textSecondary
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space4 }
            ColorWell {
                implicitWidth: Theme.narrowWellWidth
                stroke: Theme.whiteAt(0.3)
                color: popover.wells[0]
                help: qsTr("First glow color")
                onPicked: picked => { const hex = Theme.hexString(picked); popover.wells = [hex, popover.wells[1]]; AgentActions.setAgentColors(popover.tool, popover.wells) }
            }
            ColorWell {
                implicitWidth: Theme.narrowWellWidth
                stroke: Theme.whiteAt(0.3)
                color: popover.wells[1]
                help: qsTr("Second glow color")
                onPicked: picked => { const hex = Theme.hexString(picked); popover.wells = [popover.wells[0], hex]; AgentActions.setAgentColors(popover.tool, popover.wells) }
            }
        }
        PaletteBar { Layout.fillWidth: true; barHeight: Theme.previewBarHeight; colors: popover.wells }
        RowLayout {
            spacing: Theme.space6
            StudioButton {
                text: qsTr("Preview")
                variant: ButtonVariant.Ghost
                compact: true
                help: qsTr("Glow once in these colors")
                onClicked: AgentActions.previewColors(popover.wells)
            }
            Item { Layout.fillWidth: true }
            Text {
                textFormat: Text.PlainText
                text: popover.wells[0] + " · " + popover.wells[1]
                Accessible.name: text
                font: Theme.caption9
                color: Theme.textTertiary
            }
        }
    }
}

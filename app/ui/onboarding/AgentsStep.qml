import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents
import VivadOzuv.Onboarding

// The onboarding's third step ("Connect your coding agents."): a summary of what is connected, a banner that
// connects every detected tool at once, a row of tiles (the seven built-in tools and "+ Custom") and the selected
// tile's setup panel. The flows and their toasts are OnboardingAgentActions'; the view state (the selected tile,
// the copy confirmation, the custom harness inputs) is the overlay's, which the step reads and writes. The
// overlay creates the step afresh each time step 2 shows; placed stretched to the card's inner width, its height
// is its implicitHeight.
Item {
    id: step
    required property OnboardingOverlay overlay

    // Each answer follows the store's published changes.
    readonly property var pending: OnboardingAgentActions.pendingTools
    readonly property detectedBanner banner: OnboardingAgentActions.detectedBanner
    readonly property int connectedCount: OnboardingAgentActions.connectedCount
    readonly property customPanel customView: OnboardingAgentActions.customPanel
    readonly property bool isCustom: overlay.customSelected
    // The selected tool's tile (the last built-in one while the custom tile is selected); its panel follows that tool
    // alone. Read again as the tiles are made.
    property int tilesMade: 0
    readonly property OnboardingToolTile selectedTile: {
        if (tilesMade === 0) return null
        for (let i = 0; i < toolTiles.count; ++i) {
            const tile = toolTiles.itemAt(i)
            if (tile && tile.tool === overlay.selectedTool) return tile
        }
        return toolTiles.itemAt(0)
    }

    objectName: "agentsStep"
    // 2 pt of extra space above the rows.
    implicitHeight: rows.implicitHeight + Theme.space2

    function selectBuiltInTool(tool) { overlay.selectedTool = tool }
    function selectCustomTool() { overlay.customSelected = true }

    Component.onCompleted: OnboardingAgentActions.detectAgents()

    Connections {
        target: OnboardingAgentActions
        function onToolSelected(tool) { step.overlay.selectedTool = tool }
        function onPromptCopied(tool) { step.overlay.flashCopied(tool) }
        function onCustomPromptCopied() { step.overlay.flashCustomCopied() }
    }

    ColumnLayout {
        id: rows
        y: 2
        width: step.width
        spacing: Theme.space10

        RowLayout {
            objectName: "connectedSummary"
            Layout.alignment: Qt.AlignHCenter
            visible: step.connectedCount >= 1
            spacing: Theme.space5
            Accessible.role: Accessible.StaticText
            Accessible.name: summaryText.text
            Symbol { symbol: "checkmark.circle.fill"; size: Theme.symbol10; color: Theme.brandGreen }
            Text {
                id: summaryText
                textFormat: Text.PlainText
                text: qsTr("%1 connected").arg(step.connectedCount)
                font: Theme.weighted(Theme.caption9, Font.DemiBold)
                color: Theme.brandGreen
            }
        }

        Item {
            objectName: "detectedBanner"
            Layout.fillWidth: true
            visible: step.pending.length > 0
            implicitHeight: bannerRow.implicitHeight + Theme.space18
            Capsule {
                anchors.fill: parent
                radius: Theme.radius10
                fill: Theme.whiteAt(0.055)
                stroke: "transparent"
            }
            InsideStroke {
                anchors.fill: parent
                radius: Theme.radius10
                lineWidth: Theme.borderWidth
                topColor: Theme.cardStroke
            }
            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.leftMargin: Theme.space12
                anchors.rightMargin: Theme.space12
                anchors.topMargin: Theme.space9
                anchors.bottomMargin: Theme.space9
                spacing: Theme.space10
                Row {
                    spacing: -4
                    Repeater {
                        model: step.banner.glyphs
                        delegate: AgentGlyph {
                            required property var modelData // an AgentTool
                            tool: modelData
                            size: Theme.smallGlyphSize
                        }
                    }
                }
                ColumnLayout {
                    spacing: Theme.space1
                    Text {
                        objectName: "bannerTitle"
                        textFormat: Text.PlainText
                        text: step.banner.title
                        Accessible.name: text
                        font: Theme.weighted(Theme.caption10, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Text {
                        text: qsTr("Backups saved first · zero folder dialogs.")
                        font: Theme.caption9
                        color: Theme.textTertiary
                    }
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space8 }
                StudioButton {
                    objectName: "connectAll"
                    text: step.banner.button
                    variant: ButtonVariant.Primary
                    compact: true
                    onClicked: OnboardingAgentActions.connectAllDetected()
                }
            }
        }

        RowLayout {
            objectName: "toolRow"
            Layout.fillWidth: true
            spacing: Theme.space5
            Repeater {
                id: toolTiles
                model: OnboardingAgentActions.tools
                onItemAdded: step.tilesMade += 1
                delegate: OnboardingToolTile {
                    required property string shortName
                    required badge
                    title: shortName
                    isSelected: !step.isCustom && step.overlay.selectedTool === tool
                    onClicked: step.selectBuiltInTool(tool)
                }
            }
            OnboardingCustomTile {
                isSelected: step.isCustom
                hasLiveCustomAgent: step.customView.anyLive
                onClicked: step.selectCustomTool()
            }
        }

        OnboardingCustomAgentPanel {
            visible: step.isCustom
            name: step.overlay.customName
            paletteID: step.overlay.customPaletteID
            color1: AgentActions.hexOf(step.overlay.customColor1)
            color2: AgentActions.hexOf(step.overlay.customColor2)
            justCopied: step.overlay.customCopied
            view: step.customView
            swatches: OnboardingAgentActions.swatches
            onNameEdited: name => step.overlay.customName = name
            onPaletteChosen: (paletteID, first, last) => {
                step.overlay.customPaletteID = paletteID
                step.overlay.customColor1 = Theme.color(first)
                step.overlay.customColor2 = Theme.color(last)
            }
            // A picked colour is the user's own: no swatch stays chosen.
            onColorPicked: (index, hex) => {
                if (index === 0)
                    step.overlay.customColor1 = Theme.color(hex)
                else
                    step.overlay.customColor2 = Theme.color(hex)
                step.overlay.customPaletteID = "custom"
            }
            onCopyPrompt: OnboardingAgentActions.copyCustomHarnessPrompt(name, paletteID, color1, color2)
        }

        // Made once the tiles are, so that the panel starts with its tool's values.
        Loader {
            Layout.fillWidth: true
            visible: !step.isCustom
            active: step.selectedTile !== null
            sourceComponent: OnboardingAgentSetupPanel {
                visible: !step.isCustom
                tool: step.selectedTile.tool
                displayName: step.selectedTile.displayName
                view: step.selectedTile.panel
                justCopied: step.overlay.toolCopied && step.overlay.copiedTool === tool
                onCopyPrompt: OnboardingAgentActions.copySetupPrompt(tool)
                onChooseFolder: OnboardingAgentActions.chooseFolder(tool)
                onTestGlow: OnboardingAgentActions.runLinkTest(tool)
            }
        }
    }
}

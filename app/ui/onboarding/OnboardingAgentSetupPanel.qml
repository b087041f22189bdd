import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Onboarding
import VivadOzuv.Agents

// The setup card of the selected built-in tool: where it stands, and either a test once it is live, or the two
// ways of wiring it (connect automatically, or copy a prompt the tool wires itself from). Shows the `view` the
// step reads from the store for it, and reports each action.
OnboardingPanelCard {
    id: panel
    required property int tool // the same tool as an AgentTool: what the step hands the panel's actions
    required property string displayName
    required property setupPanel view
    required property bool justCopied

    signal copyPrompt()
    signal chooseFolder()
    signal testGlow()

    readonly property color tint: view.tint === PanelTint.Green ? Theme.brandGreen
                                : view.tint === PanelTint.Sky ? Theme.brandSky
                                : view.tint === PanelTint.Amber ? Theme.brandAmber : Theme.textTertiary
    objectName: "agentSetupPanel"
    live: view.live
    Accessible.role: Accessible.Grouping
    Accessible.name: displayName

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.space8
        AgentGlyph { tool: panel.tool }
        Text {
            textFormat: Text.PlainText
            text: panel.displayName
            font: Theme.title13
            color: Theme.textPrimary
        }
        Item { Layout.fillWidth: true }
        OnboardingStatusChip {
            objectName: "status"
            word: panel.view.statusWord
            dotColor: panel.tint
            wordColor: panel.view.wordTone === PanelWordTone.Green ? Theme.brandGreen
                     : panel.view.wordTone === PanelWordTone.Ice ? Theme.brandIce : Theme.textSecondary
            fillColor: Theme.withOpacity(panel.tint, panel.tint.a * panel.view.chipFillOpacity)
            outlineColor: Theme.withOpacity(panel.tint, panel.tint.a * 0.3)
            glowing: panel.live
        }
    }

    // Live: a test, nothing to set up.
    RowLayout {
        Layout.fillWidth: true
        visible: panel.live
        spacing: Theme.space12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.space2
            Text {
                textFormat: Text.PlainText
                text: panel.view.liveTitle
                Accessible.name: text
                font: Theme.weighted(Theme.caption10, Font.DemiBold)
                color: Theme.brandGreen
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Its next completion, approval, or error will glow automatically.")
                font: Theme.caption9
                color: Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Item { Layout.minimumWidth: Theme.space8 }
        StudioButton {
            objectName: "liveTestGlow"
            text: qsTr("Test Glow")
            variant: ButtonVariant.Ghost
            compact: true
            onClicked: panel.testGlow()
        }
    }

    // Not live: connect, or let the tool wire itself.
    RowLayout {
        Layout.fillWidth: true
        visible: !panel.live
        spacing: Theme.space12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.space2
            Text {
                objectName: "connectFirstLine"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: panel.view.connectFirstLine
                font: panel.view.connectFirstLineIsPath ? Theme.mono10 : Theme.weighted(Theme.caption10, Font.DemiBold)
                color: panel.view.connectFirstLineIsPath ? Theme.brandIce : Theme.textPrimary
                elide: panel.view.connectFirstLineIsPath ? Text.ElideMiddle : Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "connectSecondLine"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: panel.view.connectSecondLine
                font: Theme.caption9
                color: panel.view.connectFirstLineIsPath ? Theme.textTertiary : Theme.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Item { Layout.minimumWidth: Theme.space8 }
        StudioButton {
            objectName: "connect"
            text: panel.view.connectButtonTitle
            variant: panel.view.connectButtonPrimary ? ButtonVariant.Primary : ButtonVariant.Ghost
            compact: true
            Accessible.name: panel.view.connectAccessibleName
            onClicked: panel.view.connectButtonTests ? panel.testGlow() : panel.chooseFolder()
        }
    }
    Hairline { visible: !panel.live }
    RowLayout {
        Layout.fillWidth: true
        visible: !panel.live
        spacing: Theme.space12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.space2
            Text {
                textFormat: Text.PlainText
                text: panel.view.promptTitle
                font: Theme.weighted(Theme.caption10, Font.Medium)
                color: Theme.textSecondary
            }
            Text {
                objectName: "promptLine"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: panel.view.promptLine
                font: Theme.caption9
                color: panel.view.promptLineStrong ? Theme.textPrimary : Theme.textTertiary
                wrapMode: Text.Wrap
            }
        }
        Item { Layout.minimumWidth: Theme.space8 }
        StudioButton {
            objectName: "copyPrompt"
            text: panel.justCopied ? qsTr("Copied ✓") : qsTr("Copy Prompt")
            variant: ButtonVariant.Ghost
            compact: true
            Layout.minimumWidth: Theme.promptButtonWidth
            Accessible.name: panel.view.promptAccessibleName
            onClicked: panel.copyPrompt()
        }
    }
}

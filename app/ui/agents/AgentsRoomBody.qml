pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents

// The agents room: the summary and connect-all header, every tool's card, the harness cards, the shortcut card
// and the explanation. The add-agent sheet and the folder dialog live here too.
ColumnLayout {
    id: room
    spacing: Theme.space14

    // The window shows the room: the detected tools and the cards' disk answers are read again.
    function refresh() {
        AgentActions.refreshDetectedAgents()
        AgentActions.cards.refresh()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.space8
        SectionLabel { label: qsTr("Connected Tools") }
        Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space6 }
        Text {
            objectName: "summary"
            textFormat: Text.PlainText
            text: AgentActions.room.summary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.caption9
            color: Theme.textTertiary
        }
        StudioButton {
            objectName: "connectAll"
            visible: AgentActions.room.connectAllCount > 0
            text: AgentActions.room.connectAllTitle
            variant: ButtonVariant.Primary
            compact: true
            help: qsTr("Connect every detected AI tool in one click (backups saved first)")
            Accessible.name: qsTr("Connect all detected agents")
            onClicked: AgentActions.connectAllDetected()
        }
        StudioButton {
            objectName: "addAgent"
            text: qsTr("+ Add Zovaz")
            variant: ButtonVariant.Ghost
            compact: true
            help: qsTr("Add a harness that is not on this list")
            Accessible.name: qsTr("Add a custom agent")
            onClicked: sheet.open()
        }
    }

    // A plain grid positioner, not a layout: its card lists change while the room is shown, and a layout
    // that outlives a Repeater's deleted items reads them on its next relayout.
    Grid {
        id: grid
        Layout.fillWidth: true
        columns: 2
        columnSpacing: Theme.space12
        rowSpacing: Theme.space12
        readonly property real cellWidth: (width - columnSpacing) / 2

        Repeater {
            model: AgentActions.cards
            delegate: AgentCard {
                canChooseFolder: !AgentActions.sandboxed
                width: grid.cellWidth
                onPrimaryClicked: AgentActions.primaryAction(tool)
                onAskClicked: AgentActions.copyPrompt(tool)
                onSyncClicked: AgentActions.syncProfiles()
                onBannerDismissed: kind => AgentActions.dismissBanner(tool, kind)
                onMenuChosen: id => {
                    if (id === "copySetupLine") AgentActions.copySetupLine(tool)
                    else if (id === "testGlow") AgentActions.testLink(tool)
                    else if (id === "chooseFolder") AgentActions.chooseFolder(tool)
                    else if (id === "revealBackup") AgentActions.revealBackup(tool)
                    else if (id === "disconnect") AgentActions.disconnectAgent(tool)
                }
            }
        }
        Repeater {
            model: AgentActions.customCards
            delegate: CustomAgentCard {
                width: grid.cellWidth
                onCopyPromptClicked: AgentActions.copyCustomPrompt(key)
                onTestGlowClicked: AgentActions.testCustomGlow(key)
                onRemoveConfirmed: AgentActions.removeCustomAgent(key)
            }
        }
        ShortcutCard {
            width: grid.cellWidth
            onCopyRequested: event => AgentActions.copySignalURL(event)
        }
    }

    Text {
        Layout.fillWidth: true
        text: qsTr("Connect writes Vivad Ozuv's hook directly to the tool's config (backup saved first). Wired means the hook is in place; Live means a real signal has reached the computer. Disconnect removes only what Vivad Ozuv added.")
        font: Theme.caption9
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }

    AddCustomAgentSheet { id: sheet; objectName: "addSheet" }
    FolderRequestHost {}
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents

// The card of one built-in agent tool: its status, what to do next and every action on it. Shows the values it
// is given and reports what the user did.
GlassCard {
    id: card
    required property int tool // an AgentTool: the card's glyph, its object name and what its actions are handed
    required property string name
    required property string statusTitle
    required property int statusTone // a StatusTone
    required property string statusDetail
    required property string statusAccessibleName
    required property int wordTone // a WordTone
    required property real badgeFill
    required property bool dotGlowing
    required property int lineKind // a CardLineKind
    required property string lineText
    required property var banners
    required property string primaryTitle
    required property bool primaryGhost
    required property string primaryAccessibleName
    required property string connectHelp
    required property bool canDisconnect
    required property string askLabel
    required property string askHelp
    required property string askAccessibleName
    required property bool askMuted
    required property string headerHelp
    required property string moreActionsLabel
    required property string accent
    required property bool backupAvailable
    required property string hermesNotice
    required property agentPaletteState paletteState
    property bool canChooseFolder: true

    signal primaryClicked()
    signal menuChosen(string id)
    signal askClicked()
    signal syncClicked()
    signal bannerDismissed(int kind) // a BannerKind

    objectName: "agentCard_" + AgentLooks.word(tool)
    padding: Theme.space12
    radius: Theme.radius12
    Layout.fillWidth: true
    Layout.minimumHeight: Theme.agentCardHeight
    Accessible.name: name

    ColumnLayout {
        width: parent.width
        spacing: Theme.space9

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space6
            HoverHandler { id: headerHover }
            ToolTip.visible: headerHover.hovered && !swatch.hovered
            ToolTip.text: card.headerHelp
            AgentGlyph { tool: card.tool }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.name
                font: Theme.weighted(Theme.body12, Font.DemiBold)
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            AgentSwatchDot {
                id: swatch
                objectName: "swatch"
                dotColor: card.accent
                onClicked: colorPopover.open()
                AgentColorPopover {
                    id: colorPopover
                    objectName: "colorPopover"
                    tool: card.tool
                    agentName: card.name
                    paletteState: card.paletteState
                }
            }
        }

        StatusBadgeRow {
            objectName: "status"
            Layout.fillWidth: true
            title: card.statusTitle
            tone: card.statusTone
            wordTone: card.wordTone
            fill: card.badgeFill
            glowing: card.dotGlowing
            accessibleName: card.statusAccessibleName
            help: card.statusDetail
        }

        Text {
            Layout.fillWidth: true
            visible: card.lineKind !== CardLineKind.None
            textFormat: Text.PlainText
            text: card.lineText
            font: card.lineKind === CardLineKind.Path ? Theme.mono10 : Theme.caption9
            color: Theme.textTertiary
            elide: card.lineKind === CardLineKind.Path ? Text.ElideMiddle : Text.ElideNone
            wrapMode: card.lineKind === CardLineKind.Path ? Text.NoWrap : Text.Wrap
            maximumLineCount: card.lineKind === CardLineKind.Path ? 1 : 100
        }

        Rectangle {
            Layout.fillWidth: true
            visible: card.hermesNotice !== ""
            implicitHeight: noticeRow.implicitHeight + Theme.space12
            radius: Theme.radius7
            color: Theme.withOpacity(Theme.brandAmber, 0.08)
            border.width: Theme.borderWidth
            border.color: Theme.withOpacity(Theme.brandAmber, 0.22)
            RowLayout {
                id: noticeRow
                anchors.fill: parent
                anchors.margins: Theme.space6
                anchors.leftMargin: Theme.space8
                anchors.rightMargin: Theme.space8
                spacing: Theme.space6
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: card.hermesNotice
                    Accessible.name: card.hermesNotice
                    font: Theme.caption9
                    color: Theme.brandAmber
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                }
                StudioButton {
                    text: qsTr("Sync")
                    variant: ButtonVariant.Ghost
                    compact: true
                    help: qsTr("Wire Vivad Ozuv hooks and gateway allowlist into every Hermes profile")
                    onClicked: card.syncClicked()
                }
            }
        }

        // The banners sit in a positioner: a layout keeps reading a Repeater's items after they are gone.
        Column {
            id: bannerColumn
            Layout.fillWidth: true
            visible: card.banners.length > 0
            spacing: Theme.space9
            Repeater {
                model: card.banners
                delegate: CardBanner {
                    required property cardBanner modelData
                    width: bannerColumn.width
                    text: modelData.text
                    onDismissed: card.bannerDismissed(modelData.kind)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space6
            StudioButton {
                objectName: "primary"
                text: card.primaryTitle
                variant: card.primaryGhost ? ButtonVariant.Ghost : ButtonVariant.Primary
                compact: true
                help: card.connectHelp
                Accessible.name: card.primaryAccessibleName
                onClicked: card.primaryClicked()
            }
            Item { Layout.fillWidth: true }
            CardMoreButton {
                objectName: "more"
                label: card.moreActionsLabel
                items: {
                    const list = [{id: "copySetupLine", title: qsTr("Copy Setup Line"), symbol: "doc.on.doc"},
                                  {id: "testGlow", title: qsTr("Test Glow"), symbol: "sparkles"}]
                    if (card.canChooseFolder)
                        list.push({id: "chooseFolder", title: qsTr("Choose Folder…"), symbol: "folder.badge.gearshape"})
                    if (card.backupAvailable)
                        list.push({id: "revealBackup", title: qsTr("Reveal Backup"), symbol: "folder"})
                    if (card.canDisconnect)
                        list.push({id: "disconnect", title: qsTr("Disconnect"), symbol: "xmark.circle",
                                   destructive: true, separatorBefore: true})
                    return list
                }
                onChosen: id => card.menuChosen(id)
            }
        }

        AbstractButton {
            id: ask
            objectName: "ask"
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: card.askAccessibleName
            Accessible.onPressAction: ask.clicked()
            ToolTip.visible: hovered
            ToolTip.text: card.askHelp
            onClicked: card.askClicked()
            Keys.onReturnPressed: ask.clicked()
            Keys.onEnterPressed: ask.clicked()
            background: Item {}
            contentItem: RowLayout {
                spacing: Theme.space3
                Text {
                    textFormat: Text.PlainText
                    text: card.askLabel
                    font: Theme.weighted(Theme.caption9, Font.Medium)
                    color: card.askMuted ? Theme.textTertiary : Theme.brandSky
                }
                Symbol {
                    symbol: "arrow.right"
                    size: Theme.symbol7_5
                    color: card.askMuted ? Theme.textTertiary : Theme.brandSky
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            FocusRing { controlRadius: Theme.radius3 }
        }
    }
}

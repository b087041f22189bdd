import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents

// The card of a harness the user added: where its setup stands, its prompt, a test glow, its look, and Remove
// (after a confirmation: one misclick would lose it).
GlassCard {
    id: card
    required property string key
    required property string name
    required property string symbol
    required property string paletteID
    required property string statusTitle
    required property int statusTone // a StatusTone
    required property string statusDetail
    required property string statusHelp
    required property string statusAccessibleName
    required property int wordTone // a WordTone
    required property real badgeFill
    required property bool dotGlowing
    required property bool copyPromptGhost
    required property string headerHelp
    required property string copyPromptHelp
    required property string copyPromptAccessibleName
    required property string moreActionsLabel
    required property string removeTitle
    required property string accent

    signal copyPromptClicked()
    signal testGlowClicked()
    signal removeConfirmed()

    objectName: "customCard_" + key
    padding: Theme.space12
    radius: Theme.radius12
    Layout.fillWidth: true
    Layout.minimumHeight: Theme.agentCardHeight
    Accessible.name: name

    function openCustomize() { appearance.open() }

    ColumnLayout {
        width: parent.width
        spacing: Theme.space9
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space6
            HoverHandler { id: headerHover }
            ToolTip.visible: headerHover.hovered && !swatch.hovered
            ToolTip.text: card.headerHelp
            CustomAgentGlyph { symbolName: card.symbol; accent: card.accent }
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
                onClicked: appearance.open()
                CustomAgentAppearancePopover {
                    id: appearance
                objectName: "appearance"
                    key: card.key
                    initialName: card.name
                    initialSymbol: card.symbol
                    initialPalette: card.paletteID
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
            help: card.statusHelp
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: card.statusDetail
            font: Theme.caption9
            color: Theme.textTertiary
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space6
            StudioButton {
                objectName: "copyPrompt"
                text: qsTr("Copy Prompt")
                variant: card.copyPromptGhost ? ButtonVariant.Ghost : ButtonVariant.Primary
                compact: true
                help: card.copyPromptHelp
                Accessible.name: card.copyPromptAccessibleName
                onClicked: card.copyPromptClicked()
            }
            Item { Layout.fillWidth: true }
            CardMoreButton {
                objectName: "more"
                label: card.moreActionsLabel
                items: [{id: "copyPrompt", title: qsTr("Copy Prompt"), symbol: "doc.on.doc"},
                        {id: "testGlow", title: qsTr("Test Glow"), symbol: "sparkles"},
                        {id: "customize", title: qsTr("Customize…"), symbol: "paintpalette"},
                        {id: "remove", title: qsTr("Remove"), symbol: "trash", destructive: true, separatorBefore: true}]
                onChosen: id => {
                    if (id === "copyPrompt") card.copyPromptClicked()
                    else if (id === "testGlow") card.testGlowClicked()
                    else if (id === "customize") appearance.open()
                    else if (id === "remove") confirm.open()
                }
            }
        }
    }

    Dialog {
        id: confirm
        objectName: "removeConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        title: card.removeTitle
        padding: Theme.space14
        topPadding: Theme.space8
        background: PopoverBackground {}
        Overlay.modal: Rectangle { color: Theme.withOpacity(Theme.black, 0.45) }
        // In the kit's look: the style's own title bar and buttons are light widgets.
        header: Text {
            textFormat: Text.PlainText
            text: confirm.title
            font: Theme.weighted(Theme.title13, Font.DemiBold)
            color: Theme.textPrimary
            elide: Text.ElideRight
            leftPadding: Theme.space14
            rightPadding: Theme.space14
            topPadding: Theme.space14
        }
        Text {
            width: Theme.dialogTextWidth
            text: qsTr("Its card, name and colors are removed. A signal from it later adds it again.")
            font: Theme.caption9
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
        // The roles are the dialog helper's, which the type information declares on Dialog.
        footer: DialogButtonBox {
            background: Item {}
            StudioButton {
                text: qsTr("Cancel")
                variant: ButtonVariant.Quiet
                DialogButtonBox.buttonRole: Dialog.RejectRole
            }
            StudioButton {
                text: qsTr("Remove")
                variant: ButtonVariant.Primary
                DialogButtonBox.buttonRole: Dialog.AcceptRole
            }
        }
        onAccepted: card.removeConfirmed()
    }
}

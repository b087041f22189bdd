pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Onboarding
import VivadOzuv.Agents

// The card for any other harness: an optional name, a pair of glow colours (a palette swatch or two colour wells)
// and the self-setup prompt. The name, palette and colours belong to the step; the panel shows them and reports
// each edit. `view` is OnboardingAgentActions.customPanel().
OnboardingPanelCard {
    id: panel
    required property string name
    required property string paletteID
    required property string color1   // "#RRGGBB"
    required property string color2
    required property bool justCopied
    required property customPanel view
    required property var swatches     // paletteInfo values in order

    signal nameEdited(string name)
    signal paletteChosen(string paletteID, string color1, string color2)
    signal colorPicked(int index, string hex)
    signal copyPrompt()

    objectName: "customAgentPanel"
    inset: 13
    spacing: Theme.space8
    live: view.anyLive
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Add your own harness")

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.space7
        Symbol { symbol: "plus.circle"; size: Theme.symbol11; color: Theme.brandSky }
        Text {
            text: qsTr("Add your own harness")
            font: Theme.weighted(Theme.caption10, Font.DemiBold)
            color: Theme.textPrimary
            maximumLineCount: 1
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space6 }
        OnboardingStatusChip {
            objectName: "status"
            word: panel.view.chipWord
            dotColor: panel.live ? Theme.brandGreen : Theme.textTertiary
            wordColor: panel.live ? Theme.brandGreen : Theme.textTertiary
            fillColor: panel.live ? Theme.withOpacity(Theme.brandGreen, 0.1) : Theme.whiteAt(0.1)
            outlineColor: panel.live ? Theme.withOpacity(Theme.brandGreen, 0.35) : Theme.whiteAt(0.1)
            glowing: panel.live
            dotSize: Theme.smallDotSize
            sidePadding: Theme.space7
            endPadding: Theme.space2
        }
    }

    TextField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        text: panel.name
        placeholderText: qsTr("Harness name (optional — e.g. Windsurf, Aider)")
        Accessible.name: placeholderText
        font: Theme.body12
        color: Theme.textPrimary
        placeholderTextColor: Theme.textTertiary
        leftPadding: Theme.space8
        rightPadding: Theme.space8
        topPadding: Theme.space6
        bottomPadding: Theme.space6
        background: Rectangle {
            radius: Theme.radius8
            color: Theme.withOpacity(Theme.black, 0.26)
            border.width: Theme.borderWidth
            border.color: Theme.cardFill
        }
        onTextEdited: panel.nameEdited(text)
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.space7
        Text {
            text: qsTr("Glow color")
            font: Theme.weighted(Theme.caption9, Font.Medium)
            color: Theme.textSecondary
        }
        Repeater {
            model: panel.swatches
            delegate: OnboardingPaletteSwatch {
                required property paletteInfo modelData
                objectName: "swatch_" + modelData.id
                paletteID: modelData.id
                name: modelData.name
                colors: modelData.colors
                isSelected: panel.paletteID === modelData.id
                onClicked: {
                    const c = modelData.colors
                    if (c.length > 0)
                        panel.paletteChosen(paletteID, c[0], c[c.length - 1])
                    else
                        panel.paletteChosen(paletteID, panel.color1, panel.color2)
                }
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space4 }
        ColorWell {
            stroke: Theme.whiteAt(0.3)
            objectName: "firstWell"
            implicitWidth: Theme.compactWellWidth
            color: panel.color1
            help: qsTr("Pick any first glow color")
            onPicked: picked => panel.colorPicked(0, Theme.hexString(picked))
        }
        ColorWell {
            stroke: Theme.whiteAt(0.3)
            objectName: "secondWell"
            implicitWidth: Theme.compactWellWidth
            color: panel.color2
            help: qsTr("Pick any second glow color")
            onPicked: picked => panel.colorPicked(1, Theme.hexString(picked))
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.space12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.space1
            Text {
                Layout.fillWidth: true
                text: qsTr("Ask your harness to connect itself")
                font: Theme.weighted(Theme.caption10, Font.DemiBold)
                color: Theme.textPrimary
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: Theme.caption10.pointSize * 0.9
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Paste into chat — it registers itself and glows live.")
                font: Theme.caption9
                color: Theme.textSecondary
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: Theme.caption9.pointSize * 0.9
                elide: Text.ElideRight
            }
        }
        Item { Layout.minimumWidth: Theme.space6 }
        StudioButton {
            objectName: "copyCustomPrompt"
            text: panel.justCopied ? qsTr("Copied ✓") : qsTr("Copy Prompt")
            variant: ButtonVariant.Primary
            compact: true
            Layout.minimumWidth: Theme.promptButtonWidth
            Accessible.name: qsTr("Copy the self-setup prompt for your harness")
            onClicked: panel.copyPrompt()
        }
    }

    Text {
        objectName: "liveLine"
        Layout.fillWidth: true
        visible: panel.view.liveLine !== ""
        textFormat: Text.PlainText
        text: panel.view.liveLine
        Accessible.name: text
        font: Theme.caption9
        color: Theme.brandGreen
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: Theme.caption9.pointSize * 0.9
        elide: Text.ElideRight
    }
}

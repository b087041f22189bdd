pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// The editor of one event kind's glow rule. It shows the rule its owner reads from the store and reports every
// change as a signal, which the owner turns into the store operation of the same name.
GlassCard {
    id: card
    required property int kind               // EventKind.Done, .Approval, .Error
    required property bool ruleEnabled
    required property var surfaces           // the rule's surfaces (Surface values)
    required property var activeSurfaces     // the surfaces switched on in Surfaces (Surface values)
    required property string paletteID
    required property var customColors
    required property int durationMs
    required property bool hapticsEnabled
    required property bool hapticsAvailable
    required property bool hasNotchedDisplay
    readonly property hapticsSwitchTexts hapticsTexts: Kit.hapticsSwitch(hapticsAvailable, true)
    required property bool holdUntilFocused

    signal enabledToggled(bool on)
    signal ruleSurfaceToggled(int surface) // a Surface
    signal surfaceEnabled(int surface)
    signal paletteChosen(string paletteID)
    signal durationChosen(real seconds)
    signal hapticsToggled(bool on)
    signal holdToggled(bool on)
    signal testRequested()

    padding: Theme.space14
    radius: Theme.radius12

    EventRuleLook {
        id: rule
        kind: card.kind
        enabled: card.ruleEnabled
        surfaces: card.surfaces
        activeSurfaces: card.activeSurfaces
        hasNotchedDisplay: card.hasNotchedDisplay
        durationMs: card.durationMs
        holdUntilFocused: card.holdUntilFocused
    }

    ColumnLayout {
        width: parent.width
        spacing: Theme.space11

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space10

            Rectangle {
                Layout.preferredWidth: Theme.ruleIconSize
                Layout.preferredHeight: Theme.ruleIconSize
                radius: Theme.radius8
                color: Theme.withOpacity(rule.iconColor, 0.13)
                Symbol {
                    anchors.centerIn: parent
                    symbol: rule.symbol
                    size: Theme.symbol10_5
                    color: rule.iconColor
                }
            }
            ColumnLayout {
                spacing: Theme.space1
                Text {
                    textFormat: Text.PlainText
                    text: rule.title
                    font: Theme.weighted(Theme.body12, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: rule.blurb
                    font: Theme.caption9
                    color: Theme.textTertiary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space6 }
            Text {
                id: statusWord
                objectName: "ruleStatus"
                textFormat: Text.PlainText
                text: rule.statusText
                font: Theme.caption9
                color: rule.status === RuleStatus.On ? Theme.brandGreen
                     : rule.status === RuleStatus.Muted ? Theme.textTertiary : Theme.brandAmber
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: rule.statusHelp
                HoverHandler { id: statusHover }
                ToolTip.visible: statusHover.hovered
                ToolTip.text: rule.statusHelp
                ToolTip.delay: 600
            }
            StudioSwitch {
                objectName: "ruleEnabledSwitch"
                checked: card.ruleEnabled
                Accessible.name: rule.title + qsTr(" enabled")
                onFlipped: (value) => card.enabledToggled(value)
            }
            StudioButton {
                objectName: "ruleTestButton"
                text: qsTr("Test")
                variant: ButtonVariant.Ghost
                compact: true
                enabled: rule.testEnabled
                opacity: rule.testEnabled ? 1 : 0.4
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Play this glow once on the surfaces that are on")
                ToolTip.delay: 600
                onClicked: card.testRequested()
            }
        }

        Hairline { vertical: false }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space6
            Text {
                Layout.preferredWidth: Theme.ruleLabelWidth
                text: qsTr("Surfaces")
                font: Theme.caption9
                color: Theme.textTertiary
            }
            // Keyed by position (the fixed surface order): a click restyles its chip in place rather than
            // rebuilding the row under the pointer. A positioner holds them: the notch chip goes when it is turned
            // off without a notched screen, and a layout keeps reading a Repeater's items after they are gone.
            Row {
                spacing: Theme.space6
                Repeater {
                    model: rule.chips.length
                    delegate: SurfaceChip {
                        required property int index
                        // A `ruleChip`; declared `var` because Qt 6.4's compiled bindings cannot read a value
                        // type's enum member into an int.
                        readonly property var chip: rule.chips[index]
                        objectName: "ruleChip_" + Kit.surfaceKey(chip.surface)
                        surface: chip.surface
                        isOn: chip.isOn
                        compact: true
                        isOffInSurfaces: chip.isOffInSurfaces
                        onClicked: {
                            // Decided from the memberships at the moment of the click, read before any call is made.
                            const surface = chip.surface
                            const calls = rule.chipCalls(surface)
                            const owner = card
                            for (const call of calls) {
                                if (call === RuleChipCall.ToggleRuleSurface)
                                    owner.ruleSurfaceToggled(surface)
                                else
                                    owner.surfaceEnabled(surface)
                            }
                        }
                    }
                }
            }
            Item { Layout.fillWidth: true }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space9
            RulePaletteMenu {
                kind: card.kind
                paletteID: card.paletteID
                customColors: card.customColors
                onSelected: (id) => card.paletteChosen(id)
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space4 }
            Text {
                text: qsTr("Duration")
                font: Theme.caption9
                color: Theme.textTertiary
            }
            Slider {
                id: slider
                objectName: "ruleDurationSlider"
                Layout.preferredWidth: Theme.sliderWidth
                from: 0.8
                to: 5.0
                stepSize: 0
                value: rule.durationSeconds
                Accessible.name: rule.title + qsTr(" duration")
                // Every value the handle reports is stored at once; the store coalesces the saves of a drag.
                onMoved: card.durationChosen(value)
                FocusRing {}
                handle: Rectangle {
                    x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    implicitWidth: Theme.sliderHandle
                    implicitHeight: Theme.sliderHandle
                    radius: Theme.sliderHandle / 2
                    color: Theme.white
                }
                background: Rectangle {
                    x: slider.leftPadding
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: slider.availableWidth
                    height: Theme.sliderTrack
                    radius: Theme.sliderTrack / 2
                    color: Theme.whiteAt(0.16)
                    Rectangle {
                        width: slider.visualPosition * parent.width
                        height: parent.height
                        radius: parent.radius
                        color: Theme.brandSky
                    }
                }
            }
            Text {
                objectName: "ruleDurationText"
                Layout.preferredWidth: Theme.durationWidth
                horizontalAlignment: Text.AlignRight
                textFormat: Text.PlainText
                text: rule.durationText
                font: Theme.mono11
                color: Theme.textTertiary
            }
            Text {
                objectName: "ruleHapticsLabel"
                text: card.hapticsTexts.label
                font: Theme.caption9
                color: card.hapticsAvailable ? Theme.textTertiary : Theme.textMuted
                // The switch takes no hover while unavailable: the label carries the reason.
                HoverHandler { id: hapticsLabelHover }
                ToolTip.visible: hapticsLabelHover.hovered
                ToolTip.delay: 600
                ToolTip.text: card.hapticsTexts.help
            }
            StudioSwitch {
                objectName: "ruleHapticsSwitch"
                // Without a haptic device the switch neither works nor shows a stored "on" it cannot keep.
                enabled: card.hapticsAvailable
                opacity: enabled ? 1 : 0.45
                checked: card.hapticsAvailable && card.hapticsEnabled
                ToolTip.visible: hovered
                ToolTip.text: card.hapticsTexts.help
                ToolTip.delay: 600
                Accessible.name: card.hapticsTexts.label + qsTr(" for ") + rule.title
                Accessible.description: card.hapticsTexts.help
                onFlipped: (value) => card.hapticsToggled(value)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.space3
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.space8
                Symbol {
                    symbol: "hourglass.badge.plus"
                    size: Theme.symbol9_5
                    color: card.holdUntilFocused ? Theme.brandSky : Theme.textTertiary
                }
                Text {
                    text: qsTr("Hold until focused")
                    font: Theme.weighted(Theme.caption9, Font.Medium)
                    color: Theme.textSecondary
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space6 }
                StudioSwitch {
                    objectName: "ruleHoldSwitch"
                    checked: card.holdUntilFocused
                    Accessible.name: qsTr("Hold ") + rule.title + qsTr(" until focused")
                    onFlipped: (value) => card.holdToggled(value)
                }
            }
            // The notes come and go with the rule's surfaces: they sit in a positioner, which rebuilds safely.
            Column {
                id: holdNotes
                visible: rule.holdNotes.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: 17
                spacing: Theme.space3
                Repeater {
                    model: rule.holdNotes
                    delegate: Text {
                        required property string modelData
                        objectName: "ruleHoldNote"
                        width: holdNotes.width
                        textFormat: Text.PlainText
                        text: modelData
                        font: Theme.caption9
                        color: Theme.textTertiary
                        wrapMode: Text.Wrap
                        Accessible.name: text
                    }
                }
            }
        }
    }
}

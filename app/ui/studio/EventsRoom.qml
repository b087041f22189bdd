import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio

// A distinct glow for each moment: one card per event, each writing its rule through the store.
ColumnLayout {
    id: room
    required property StudioFrame frame
    spacing: Theme.space14

    Repeater {
        model: ["done", "approval", "error"]
        delegate: EventRuleCard {
            required property string modelData
            readonly property var rule: RoomActions.eventRules[modelData] || ({})
            objectName: "eventRuleCard_" + modelData
            Layout.fillWidth: true
            kind: modelData
            ruleEnabled: rule.enabled === true
            surfaces: rule.surfaces || []
            activeSurfaces: Preferences.activeSurfaces
            paletteID: rule.paletteID || "agent"
            customColors: Preferences.customColors
            durationMs: rule.durationMs || 2200
            hapticsEnabled: rule.hapticsEnabled === true
            hapticsAvailable: Store.hapticsAvailable
            hasNotchedDisplay: Store.hasNotchedDisplay
            holdUntilFocused: rule.holdUntilFocused === true
            onEnabledToggled: (on) => RoomActions.setEventRuleEnabled(modelData, on)
            onRuleSurfaceToggled: (surface) => RoomActions.toggleEventRuleSurface(modelData, surface)
            onSurfaceEnabled: (surface) => RoomActions.setSurfaceEnabled(surface)
            onPaletteChosen: (id) => RoomActions.setEventRulePalette(modelData, id)
            onDurationChosen: (seconds) => RoomActions.setEventRuleDuration(modelData, seconds)
            onHapticsToggled: (on) => RoomActions.setEventRuleHaptics(modelData, on)
            onHoldToggled: (on) => RoomActions.setEventRuleHoldUntilFocused(modelData, on)
            onTestRequested: RoomActions.eventRuleTestGlow(modelData)
        }
    }

    Text {
        Layout.fillWidth: true
        text: qsTr("Each glow appears only on the surfaces you've enabled. Approval and Error keep their own color and pace; Done follows each agent's palette unless you pick one.")
        font: Theme.caption9
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }
}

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
        model: [EventKind.Done, EventKind.Approval, EventKind.Error]
        delegate: EventRuleCard {
            required property int modelData
            readonly property eventRule rule: RoomActions.eventRules[modelData]
            objectName: "eventRuleCard_" + Kit.eventKey(modelData)
            Layout.fillWidth: true
            kind: modelData
            ruleEnabled: rule.enabled
            surfaces: rule.surfaces
            activeSurfaces: Preferences.activeSurfaces
            paletteID: rule.paletteID
            customColors: Preferences.customColors
            durationMs: rule.durationMs
            hapticsEnabled: rule.hapticsEnabled
            hapticsAvailable: Store.hapticsAvailable
            hasNotchedDisplay: Store.hasNotchedDisplay
            holdUntilFocused: rule.holdUntilFocused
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

import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio

// The event rule card fed plain values: what it shows, and the store operations its controls ask for.
TestCase {
    name: "EventRuleCard"
    width: 760
    height: 400
    visible: true
    when: windowShown

    Component {
        id: cardComponent
        EventRuleCard {
            width: 700
            property var calls: []
            kind: EventKind.Approval
            ruleEnabled: true
            surfaces: [Surface.Bezel, Surface.Pointer]
            activeSurfaces: [Surface.Bezel, Surface.Notch]
            paletteID: "approval"
            customColors: Preferences.customColors
            durationMs: 2600
            hapticsEnabled: true
            hapticsAvailable: true
            hasNotchedDisplay: true
            holdUntilFocused: true
            onEnabledToggled: (on) => calls.push("enabled:" + on)
            onRuleSurfaceToggled: (s) => calls.push("toggleRuleSurface:" + surfaceWord(s))
            onSurfaceEnabled: (s) => calls.push("setSurfaceEnabled:" + surfaceWord(s))
            onPaletteChosen: (id) => calls.push("palette:" + id)
            onDurationChosen: (seconds) => calls.push("duration:" + seconds.toFixed(3))
            onHapticsToggled: (on) => calls.push("haptics:" + on)
            onHoldToggled: (on) => calls.push("hold:" + on)
            onTestRequested: calls.push("test")
        }
    }

    function surfaceWord(surface) {
        return { [Surface.Bezel]: "bezel", [Surface.Notch]: "notch", [Surface.Pointer]: "pointer",
                 [Surface.Window]: "window" }[surface]
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function findAllNamed(item, name, into) {
        if (!item)
            return into
        if (item.objectName === name)
            into.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAllNamed(item.children[i], name, into)
        return into
    }

    function test_statusWordColourAndTest_data() {
        return [
            { tag: "on", enabled: true, active: [Surface.Bezel], word: "On", colour: Theme.brandGreen, testable: true,
              help: "Glows on Screen Edge." },
            { tag: "muted", enabled: false, active: [Surface.Bezel], word: "Muted", colour: Theme.textTertiary,
              testable: true, help: "This event is muted." },
            { tag: "no surface", enabled: true, active: [Surface.Notch], word: "No active surfaces",
              colour: Theme.brandAmber, testable: false, help: "This event has no surface turned on in Surfaces." },
        ]
    }
    function test_statusWordColourAndTest(data) {
        const card = createTemporaryObject(cardComponent, this,
                                           { ruleEnabled: data.enabled, activeSurfaces: data.active })
        const word = findNamed(card, "ruleStatus")
        compare(word.text, data.word)
        compare(Theme.hexString(word.color), Theme.hexString(data.colour))
        compare(word.Accessible.description, data.help)
        const test = findNamed(card, "ruleTestButton")
        compare(test.enabled, data.testable)
        compare(test.opacity, data.testable ? 1 : 0.4)
        if (data.testable) {
            mouseClick(test)
            compare(card.calls, ["test"])
        }
    }

    function test_chipsAskForTheStoreCallsOfTheirState() {
        const card = createTemporaryObject(cardComponent, this)
        // notch: off the rule, on in Surfaces; bezel: in both; window: in neither; pointer: in the rule only.
        mouseClick(findNamed(card, "ruleChip_notch"))
        mouseClick(findNamed(card, "ruleChip_bezel"))
        mouseClick(findNamed(card, "ruleChip_window"))
        mouseClick(findNamed(card, "ruleChip_pointer"))
        compare(card.calls, ["toggleRuleSurface:notch", "toggleRuleSurface:bezel", "toggleRuleSurface:window",
                             "setSurfaceEnabled:window", "setSurfaceEnabled:pointer"])
        verify(findNamed(card, "ruleChip_pointer").isOffInSurfaces)
        verify(!findNamed(card, "ruleChip_window").isOn)
    }

    function test_switchesReportAndFollowTheirValue() {
        const card = createTemporaryObject(cardComponent, this)
        const enabled = findNamed(card, "ruleEnabledSwitch")
        mouseClick(enabled)
        compare(card.calls, ["enabled:false"])
        // Until the owner passes the new value the switch shows the rule as it is.
        compare(enabled.checked, true)
        card.ruleEnabled = false
        compare(enabled.checked, false)
        compare(enabled.Accessible.name, "Approval enabled")

        mouseClick(findNamed(card, "ruleHapticsSwitch"))
        mouseClick(findNamed(card, "ruleHoldSwitch"))
        compare(card.calls, ["enabled:false", "haptics:false", "hold:false"])
        compare(findNamed(card, "ruleHoldSwitch").Accessible.name, "Hold Approval until focused")
        compare(findNamed(card, "ruleHapticsSwitch").Accessible.name, "Haptic tap for Approval")
    }

    function test_withoutAHapticDeviceTheSwitchSaysSoAndDoesNothing() {
        const card = createTemporaryObject(cardComponent, this, { hapticsAvailable: false })
        const haptics = findNamed(card, "ruleHapticsSwitch")
        verify(!haptics.enabled)
        compare(haptics.checked, false, "a stored on that cannot play is not shown as on")
        mouseClick(haptics)
        compare(card.calls, [])
        compare(findNamed(card, "ruleHapticsLabel").text, "Haptic tap (not available on Linux)")
        compare(haptics.Accessible.description, "Linux offers no haptic device to play it on.")
    }

    function test_notchChipOnlyWithANotchedScreenOrWhileInUse() {
        const card = createTemporaryObject(cardComponent, this, { hasNotchedDisplay: false, activeSurfaces: [Surface.Bezel] })
        verify(!findNamed(card, "ruleChip_notch"))
        verify(findNamed(card, "ruleChip_bezel"))
        card.surfaces = [Surface.Notch, Surface.Bezel]
        tryVerify(() => findNamed(card, "ruleChip_notch") !== null)
    }

    function test_durationSliderAndText() {
        const card = createTemporaryObject(cardComponent, this)
        compare(findNamed(card, "ruleDurationText").text, "2.6s")
        const slider = findNamed(card, "ruleDurationSlider")
        compare(slider.stepSize, 0)
        compare(slider.from, 0.8)
        compare(slider.to, 5.0)
        // Dragging reports every value on the way; the left end is the shortest glow.
        mousePress(slider, slider.width / 2, slider.height / 2)
        mouseMove(slider, 2, slider.height / 2)
        mouseRelease(slider, 2, slider.height / 2)
        verify(card.calls.length >= 1)
        compare(card.calls[card.calls.length - 1], "duration:0.800")
        card.durationMs = 800
        compare(findNamed(card, "ruleDurationText").text, "0.8s")
    }

    function test_holdNoteOnlyWhereTrue_data() {
        return [
            { tag: "edge only", surfaces: [Surface.Bezel], active: [Surface.Bezel], hold: true, notes: [] },
            { tag: "window held", surfaces: [Surface.Window], active: [Surface.Window], hold: true,
              notes: ["Keeps Active Window lit until you click it (up to 2 min)."] },
            { tag: "window not held", surfaces: [Surface.Window], active: [Surface.Window], hold: false, notes: [] },
            { tag: "cursor", surfaces: [Surface.Pointer, Surface.Window], active: [Surface.Pointer, Surface.Window], hold: false,
              notes: ["With Cursor on, the glow stays lit until you click back (up to 15 min)."] },
        ]
    }
    function test_holdNoteOnlyWhereTrue(data) {
        const card = createTemporaryObject(cardComponent, this, { surfaces: data.surfaces,
                                           activeSurfaces: data.active, holdUntilFocused: data.hold })
        const notes = findAllNamed(card, "ruleHoldNote", []).map((n) => n.text)
        compare(notes, data.notes)
    }
}

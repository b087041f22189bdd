import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio
import VivadOzuv.Testing

// The cadence, events and palettes rooms and the setup checklist in the studio window, over the real store:
// a click on a card and the store state that follows.
TestCase {
    name: "StudioCardRooms"
    width: 880
    height: 620
    visible: true
    when: windowShown

    Component {
        id: rootComponent
        Loader {
            width: 880
            height: 620
            source: "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml"
        }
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

    // The studio window on `room` (a Room), and that room's item.
    function openRoom(room) {
        const loader = createTemporaryObject(rootComponent, this)
        tryCompare(loader, "status", Loader.Ready)
        if (!Preferences.hasCompletedOnboarding)
            Store.finishOnboarding(false)
        loader.item.frame.switchRoom(room)
        return findNamed(loader.item, ["surfaces", "cadence", "events", "palettes", "agents", "iphone"][room] + "Room")
    }

    function test_cadenceCardsChooseTheCadence() {
        const room = openRoom(Room.Cadence)
        verify(room)
        const lively = findNamed(room, "cadenceCard_lively")
        mouseClick(lively)
        compare(Preferences.cadence, Cadence.Lively)
        verify(lively.Accessible.selected)
        verify(!findNamed(room, "cadenceCard_calm").Accessible.selected)
        tryCompare(findNamed(room, "cadenceExplanation"), "text",
                   "Every finish glows the instant it arrives — helpers included, no cooldown.")
        mouseClick(findNamed(room, "cadenceCard_calm"))
        compare(Preferences.cadence, Cadence.Calm)
    }

    function test_openAtLoginWritesTheAutostartEntry() {
        const room = openRoom(Room.Cadence)
        const toggle = findNamed(room, "openAtLoginSwitch")
        compare(toggle.checked, Store.launchAtLoginEnabled)
        const before = Store.launchAtLoginEnabled
        mouseClick(toggle)
        compare(Store.launchAtLoginEnabled, !before)
        compare(toggle.checked, !before)
        compare(findNamed(room, "loginSubtitle").text,
                !before ? "Vivad Ozuv starts when you log in." : "Starts quietly in the background after you sign in.")
        mouseClick(toggle)
        compare(Store.launchAtLoginEnabled, before)
    }

    function test_eventRuleCardsWriteTheirRules() {
        const room = openRoom(Room.Events)
        const approval = findNamed(room, "eventRuleCard_approval")
        verify(approval)
        compare(RoomActions.eventRules[EventKind.Approval].kind, EventKind.Approval)
        mouseClick(findNamed(approval, "ruleEnabledSwitch"))
        compare(RoomActions.eventRules[EventKind.Approval].enabled, false)
        // Only the card's own rule is muted.
        compare(RoomActions.eventRules[EventKind.Done].enabled, true)
        compare(RoomActions.eventRules[EventKind.Error].enabled, true)
        compare(findNamed(approval, "ruleStatus").text, "Muted")
        mouseClick(findNamed(approval, "ruleEnabledSwitch"))
        compare(RoomActions.eventRules[EventKind.Approval].enabled, true)

        // A surface in neither the rule nor Surfaces joins both.
        mouseClick(findNamed(approval, "ruleChip_window"))
        verify(RoomActions.eventRules[EventKind.Approval].surfaces.indexOf(Surface.Window) >= 0)
        verify(Preferences.activeSurfaces.indexOf(Surface.Window) >= 0)
        // Clicking it again takes it off the rule only.
        findNamed(approval, "ruleChip_window").clicked()
        verify(RoomActions.eventRules[EventKind.Approval].surfaces.indexOf(Surface.Window) < 0)
        verify(Preferences.activeSurfaces.indexOf(Surface.Window) >= 0)

        const plays = Fakes.playCount()
        mouseClick(findNamed(approval, "ruleTestButton"))
        compare(Fakes.playCount(), plays + 1)

        mouseClick(findNamed(approval, "ruleHoldSwitch"))
        compare(RoomActions.eventRules[EventKind.Approval].holdUntilFocused, false)
        // No haptic device, as on Linux: the switch shows unavailable and leaves the rule alone.
        const haptics = RoomActions.eventRules[EventKind.Approval].hapticsEnabled
        verify(!findNamed(approval, "ruleHapticsSwitch").enabled)
        mouseClick(findNamed(approval, "ruleHapticsSwitch"))
        compare(RoomActions.eventRules[EventKind.Approval].hapticsEnabled, haptics)
    }

    function test_durationDragIsStoredRounded() {
        const room = openRoom(Room.Events)
        const done = findNamed(room, "eventRuleCard_done")
        const slider = findNamed(done, "ruleDurationSlider")
        mousePress(slider, slider.width / 2, slider.height / 2)
        mouseMove(slider, slider.width - 1, slider.height / 2)
        mouseRelease(slider, slider.width - 1, slider.height / 2)
        compare(RoomActions.eventRules[EventKind.Done].durationMs, Math.round(slider.value * 1000))
        compare(findNamed(done, "ruleDurationText").text, (RoomActions.eventRules[EventKind.Done].durationMs / 1000).toFixed(1) + "s")
    }

    function test_palettesRoomSelectsAndEditsTheCustomPalette() {
        const room = openRoom(Room.Palettes)
        mouseClick(findNamed(room, "paletteCard_claude"))
        compare(Preferences.selectedPaletteID, "claude")
        verify(findNamed(room, "paletteCard_claude").Accessible.selected)
        const editor = findNamed(room, "customColorsEditor")
        tryCompare(editor, "visible", false)

        mouseClick(findNamed(room, "paletteCard_custom"))
        compare(Preferences.selectedPaletteID, "custom")
        tryCompare(editor, "visible", true)
        const count = Preferences.customColors.length
        mouseClick(findNamed(editor, "addColorButton"))
        compare(Preferences.customColors.length, count + 1)
        const removes = findAllNamed(editor, "removeColorButton", [])
        compare(removes.length, count + 1)
        mouseClick(removes[removes.length - 1])
        compare(Preferences.customColors.length, count)
    }

    function test_iconFinishCardsApplyTheFinish() {
        const room = openRoom(Room.Palettes)
        mouseClick(findNamed(room, "iconFinish_titaniumGold"))
        compare(Preferences.iconFinish, Finish.TitaniumGold)
        verify(findNamed(room, "iconFinish_titaniumGold").Accessible.selected)
        verify(!findNamed(room, "iconFinish_hermesGlass").Accessible.selected)
    }

    function test_checklistShowsUntilDismissed() {
        const room = openRoom(Room.Surfaces)
        const checklist = findNamed(room, "setupChecklist")
        verify(checklist)
        tryCompare(checklist, "visible", true)
        mouseClick(findNamed(checklist, "checklistStep_surfaces"))
        verify(Store.toast.length > 0)
        mouseClick(findNamed(checklist, "dismissChecklistButton"))
        compare(Preferences.hasDismissedSetupChecklist, true)
        tryCompare(checklist, "visible", false)
    }
}

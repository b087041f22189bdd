import QtQuick
import QtQuick.Layouts
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio
import VivadOzuv.Testing

// The studio's rail switches the room on screen, and the rooms run their visit actions once per visit.
TestCase {
    name: "StudioRooms"
    width: 880
    height: 620
    when: windowShown
    visible: true

    Component {
        id: studioComponent
        Item {
            width: 880
            height: 620
            property alias frame: studioFrame
            property alias rail: rail
            property alias stack: stack
            StudioFrame { id: studioFrame; store: Store }
            StudioRail {
                id: rail
                width: 198
                height: parent.height
                frame: studioFrame
            }
            RoomStack {
                id: stack
                x: 198
                width: parent.width - 198
                height: parent.height
                frame: studioFrame
            }
        }
    }

    function findChild(item, objectName) {
        if (!item)
            return null
        if (item.objectName === objectName)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findChild(item.children[i], objectName)
            if (found)
                return found
        }
        return null
    }

    function test_railSwitchesTheRoom() {
        const studio = createTemporaryObject(studioComponent, this)
        const roomStack = findChild(studio.stack, "roomStack")
        compare(studio.frame.room, Room.Surfaces)
        compare(roomStack.currentIndex, 0)

        const cadence = findChild(studio.rail, "railRow_cadence")
        verify(cadence !== null)
        // The rail places its rows once it is polished, before the next frame.
        tryVerify(() => cadence.parent.implicitHeight > 0 && cadence.y > 0)
        mouseClick(cadence)
        compare(studio.frame.room, Room.Cadence)
        compare(studio.frame.title, "Cadence")
        compare(studio.frame.subtitle, "How often the signal speaks.")
        compare(roomStack.currentIndex, 1)
        verify(cadence.selected)
        verify(cadence.Accessible.selected)

        mouseClick(findChild(studio.rail, "railRow_agents"))
        compare(studio.frame.room, Room.Agents)
        compare(roomStack.currentIndex, 4)
        verify(!cadence.selected)
    }

    // Only the room on screen shows, sizes the stack and keeps the keyboard; a room left stays built and comes back
    // as it was.
    function test_onlyTheCurrentRoomShows() {
        const studio = createTemporaryObject(studioComponent, this)
        const roomStack = findChild(studio.stack, "roomStack")
        const visits = [
            { room: Room.Cadence, name: "cadenceRoom" },
            { room: Room.Events, name: "eventsRoom" },
            { room: Room.Palettes, name: "palettesRoom" },
            { room: Room.Surfaces, name: "surfacesRoom" }
        ]
        const built = {}
        for (const visit of visits) {
            studio.frame.switchRoom(visit.room)
            const room = findChild(studio.stack, visit.name)
            verify(room !== null, visit.name + " is built on its visit")
            built[visit.name] = room
            for (const name in built)
                compare(built[name].visible, name === visit.name, name + " shown while on " + visit.name)
            tryVerify(() => room.implicitHeight > 0)
            compare(roomStack.implicitHeight, room.implicitHeight, "sized by " + visit.name)
        }

        studio.frame.switchRoom(Room.Cadence)
        verify(findChild(studio.stack, "cadenceRoom") === built["cadenceRoom"], "the room left stays built")
        const card = findChild(built["cadenceRoom"], "cadenceCard_lively")
        card.forceActiveFocus()
        verify(card.activeFocus)
        studio.frame.switchRoom(Room.Events)
        verify(!card.activeFocus, "a hidden room's control does not keep the keyboard")
        verify(card.Window.activeFocusItem !== null && card.Window.activeFocusItem.visible, "the keyboard is on a shown item")
        // Tab goes on through the window to the room on screen, never into the hidden one.
        const within = (item, room) => {
            for (; item; item = item.parent) {
                if (item === room)
                    return true
            }
            return false
        }
        let inEvents = false
        for (let tabs = 0; tabs < 20 && !inEvents; ++tabs) {
            keyClick(Qt.Key_Tab)
            verify(!within(card.Window.activeFocusItem, built["cadenceRoom"]), "Tab into the hidden room")
            inEvents = within(card.Window.activeFocusItem, built["eventsRoom"])
        }
        verify(inEvents, "Tab goes on into the room on screen")
        verify(!built["cadenceRoom"].visible)
        verify(built["eventsRoom"].visible)
    }

    function test_railOffersFiveRoomsWithoutTheCompanion() {
        const studio = createTemporaryObject(studioComponent, this)
        compare(studio.frame.visibleRooms.length, 5)
        verify(findChild(studio.rail, "railRow_agents") !== null)
        compare(findChild(studio.rail, "railRow_iphone"), null)
    }

    function test_phoneRoomRestartsTheCompanionOncePerVisit() {
        const studio = createTemporaryObject(studioComponent, this)
        const before = Fakes.companionCalls().length
        studio.frame.switchRoom(Room.IPhone)
        compare(Store.isViewingCompanionRoom, true)
        studio.frame.switchRoom(Room.Events)
        compare(Store.isViewingCompanionRoom, false)
        studio.frame.switchRoom(Room.IPhone)
        // One restart on each arrival and one on the leave between them.
        compare(Fakes.companionCalls().length - before, 3)
        studio.frame.switchRoom(Room.IPhone)
        compare(Fakes.companionCalls().length - before, 3, "the room on screen again is no new visit")
        studio.frame.switchRoom(Room.Surfaces)
        compare(Fakes.companionCalls().length - before, 4)
    }

    function test_sendTestDisablesItselfAndShowsBothVerdicts() {
        const studio = createTemporaryObject(studioComponent, this)
        studio.frame.switchRoom(Room.IPhone)
        const room = findChild(studio.stack, "iphoneRoom")
        const button = findChild(room, "sendTestButton")
        const verdict = findChild(room, "verdict")
        verify(button.enabled)
        verify(!verdict.visible)
        mouseClick(button)
        verify(!button.enabled, "disabled while the test runs")
        verify(!verdict.visible)

        Fakes.advance(1.6)
        tryVerify(() => button.enabled)
        verify(verdict.visible)
        verify(verdict.Accessible.name.startsWith("Wi-Fi: "))
        verify(verdict.Accessible.name.indexOf("\nCloud sync: ") > 0)
    }

    Component {
        id: phoneTestRowComponent
        ColumnLayout {
            width: 400
            property alias row: testRow
            PhoneTestRow {
                id: testRow
                Layout.fillWidth: true
                testing: false
                phoneCount: ""
                hasVerdict: true
                verdictWifi: "Wi-Fi: 1"
                verdictCloud: "Cloud sync: 1"
            }
        }
    }

    function verdictLines(verdict) {
        const lines = []
        for (let i = 0; i < verdict.children.length; ++i) {
            if (verdict.children[i].objectName === "verdictLine")
                lines.push(verdict.children[i])
        }
        return lines
    }

    // A new verdict changes the texts under the two lines; the lines are not rebuilt (a rebuilt line inside a
    // layout was read after it was freed).
    function test_verdictLinesFollowTheirTextsInPlace() {
        const holder = createTemporaryObject(phoneTestRowComponent, this)
        const verdict = findChild(holder, "verdict")
        const first = verdictLines(verdict)
        compare(first.length, 2)
        for (let round = 2; round < 6; ++round) {
            holder.row.verdictWifi = "Wi-Fi: " + round
            holder.row.verdictCloud = "Cloud sync: " + round
            gc()
            waitForRendering(holder)
            const now = verdictLines(verdict)
            compare(now.length, 2)
            verify(now[0] === first[0] && now[1] === first[1], "round " + round + ": the lines stay")
            compare(findChild(now[0], "verdictText").text, "Wi-Fi: " + round)
            compare(findChild(now[1], "verdictText").text, "Cloud sync: " + round)
        }
        compare(first[0].width, verdict.width)
        verify(first[1].y >= first[0].y + first[0].height, "the cloud line sits below the Wi-Fi line")
        verify(verdict.width > 0)
    }

    function test_phoneCountFollowsTheLinkWhileMirroring() {
        const studio = createTemporaryObject(studioComponent, this)
        studio.frame.switchRoom(Room.IPhone)
        const room = findChild(studio.stack, "iphoneRoom")
        const count = findChild(room, "phoneCount")
        Fakes.setDiscoveredPhones(["Alpha", "Bravo", "Charlie"])
        room.refresh()
        verify(!count.visible, "no count while mirroring is off")
        const mirror = findChild(room, "mirrorSwitch")
        mouseClick(mirror)
        compare(Preferences.mirrorToPhone, true)
        tryCompare(count, "text", "3 iPhones found")
        verify(count.visible)
        compare(findChild(room, "linkSummary").text, "Found on Wi-Fi: \u2068Alpha\u2069, \u2068Bravo\u2069 +1")
        mouseClick(mirror)
        compare(Preferences.mirrorToPhone, false)
        Fakes.setDiscoveredPhones([])
    }

    function test_setupStepsOpenAndClose() {
        const studio = createTemporaryObject(studioComponent, this)
        studio.frame.switchRoom(Room.IPhone)
        const room = findChild(studio.stack, "iphoneRoom")
        const disclosure = findChild(room, "setupDisclosure")
        compare(disclosure.Accessible.checked, false)
        mouseClick(disclosure)
        compare(disclosure.Accessible.checked, true)
        mouseClick(disclosure)
        compare(disclosure.Accessible.checked, false)
    }

    function test_cadenceVisitSavesOnce() {
        const studio = createTemporaryObject(studioComponent, this)
        compare(Preferences.hasConfiguredCadence, false)
        const cadenceRow = findChild(studio.rail, "railRow_cadence")
        compare(findChild(cadenceRow, "hintDot").visible, true)
        let publishes = 0
        const count = function() { publishes += 1 }
        Store.prefsChanged.connect(count)
        studio.frame.switchRoom(Room.Cadence)
        compare(Preferences.hasConfiguredCadence, true)
        studio.frame.switchRoom(Room.Events)
        studio.frame.switchRoom(Room.Cadence)
        Store.prefsChanged.disconnect(count)
        compare(publishes, 1, "the first visit saves; the second finds the cadence configured")
        compare(findChild(cadenceRow, "hintDot").visible, false)
    }
}

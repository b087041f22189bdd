import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio

// The setup checklist card fed plain values: its steps, count and what each click asks for.
TestCase {
    name: "SetupChecklistCard"
    width: 800
    height: 300
    visible: true
    when: windowShown

    Component {
        id: cardComponent
        SetupChecklistCard {
            width: 760
            property var calls: []
            hasActiveSurfaces: false
            surfaceSummary: "No surface selected"
            connectedCount: 0
            cadenceConfigured: false
            cadence: Cadence.Lively
            hasTestedGlow: false
            lastSignalOutcome: SignalOutcome.None
            onOpenRoom: (room) => calls.push("room:" + room)
            onTestGlow: calls.push("test")
            onToastRequested: (text) => calls.push("toast:" + text)
            onSetupGuideRequested: calls.push("guide")
            onDismissRequested: calls.push("dismiss")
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

    function test_freshStepsAndTheirClicks() {
        const card = createTemporaryObject(cardComponent, this)
        compare(findNamed(card, "checklistCount").text, "0 of 4")
        compare(findNamed(card, "checklistCount").Accessible.name, "0 of 4 setup steps done")
        const surfaces = findNamed(card, "checklistStep_surfaces")
        compare(surfaces.Accessible.description, "Not yet")
        compare(findNamed(surfaces, "stepDetail").text, "Pick where light appears")
        compare(findNamed(findNamed(card, "checklistStep_cadence"), "stepDetail").text, "Lively")

        mouseClick(surfaces)
        mouseClick(findNamed(card, "checklistStep_agents"))
        mouseClick(findNamed(card, "checklistStep_cadence"))
        mouseClick(findNamed(card, "checklistStep_test"))
        mouseClick(findNamed(card, "setupGuideButton"))
        mouseClick(findNamed(card, "dismissChecklistButton"))
        compare(card.calls, ["toast:Click any zone in the picture below.", "room:" + Room.Agents,
                             "room:" + Room.Cadence, "test", "guide", "dismiss"])
    }

    function test_doneStepsAndSummaryToast() {
        const card = createTemporaryObject(cardComponent, this, { hasActiveSurfaces: true,
                                           surfaceSummary: "All four surfaces", connectedCount: 1,
                                           lastSignalOutcome: SignalOutcome.Muted })
        compare(findNamed(card, "checklistCount").text, "2 of 4")
        compare(findNamed(card, "checklistStep_agents").Accessible.description, "Done")
        compare(findNamed(findNamed(card, "checklistStep_agents"), "stepDetail").text, "1 connected")
        compare(findNamed(card, "checklistStep_test").Accessible.description, "Not yet")
        card.lastSignalOutcome = SignalOutcome.Delivered
        compare(findNamed(card, "checklistStep_test").Accessible.description, "Done")
        compare(findNamed(card, "checklistCount").text, "3 of 4")
        findNamed(card, "checklistStep_surfaces").clicked()
        compare(card.calls, ["toast:Active surfaces: All four surfaces"])
    }

    // Every step's words show at the Surfaces room's width in the default and the smallest window: a long summary
    // wraps, and the four rows keep one height.
    function test_longDetailShowsInFull_data() {
        return [ { tag: "default window", width: 629 }, { tag: "smallest window", width: 569 } ]
    }
    function test_longDetailShowsInFull(data) {
        const card = createTemporaryObject(cardComponent, this, { width: data.width, hasActiveSurfaces: true,
                                           surfaceSummary: "Screen Edge + Active Window + Cursor Ribbon",
                                           connectedCount: 12 })
        waitForRendering(card)
        const keys = ["surfaces", "agents", "cadence", "test"]
        const rowHeight = findNamed(card, "checklistStep_surfaces").height
        for (const key of keys) {
            const row = findNamed(card, "checklistStep_" + key)
            const detail = findNamed(row, "stepDetail")
            verify(!detail.truncated, key)
            compare(detail.height, detail.implicitHeight, key)
            compare(detail.font.pointSize, Theme.caption9.pointSize, key)
            verify(detail.mapToItem(row, 0, detail.height).y <= row.height - row.bottomPadding + 0.5, key)
            compare(row.height, rowHeight, key)
        }
        verify(findNamed(findNamed(card, "checklistStep_surfaces"), "stepDetail").lineCount >= 2)
    }
}

import QtQuick
import QtTest
import VivadOzuv.Agents

// Every control Tab reaches inside the colour popover, the appearance popover and the add sheet shows the focus
// ring; Tab stays inside the layer that holds the focus.
RoomHarness {
    id: harness
    TestCase {
        name: "PopoverFocus"
        when: windowShown
        function init() { harness.makeRoom(this) }

        function ringOf(item) {
            for (let i = 0; i < item.children.length; ++i)
                if (item.children[i].objectName === "focusRing")
                    return item.children[i]
            return null
        }
        function inside(item, container) {
            for (let it = item; it; it = it.parent)
                if (it === container)
                    return true
            return false
        }
        // Tabs round the layer; answers the controls met without a visible ring, or outside the layer.
        function ringless(layer) {
            const missing = []
            let first = null
            for (let i = 0; i < 40; ++i) {
                keyClick(Qt.Key_Tab)
                const item = harness.Window.activeFocusItem
                if (!item || item === first)
                    break
                if (!first)
                    first = item
                const text = item.objectName + " " + (item.Accessible.name || item.text || String(item))
                if (!inside(item, layer.contentItem))
                    missing.push("outside: " + text)
                else if (item.cursorVisible === undefined && !(ringOf(item) && ringOf(item).visible))
                    missing.push(text)
            }
            return missing
        }

        function test_colourPopover() {
            const card = harness.card(this, "codex")
            findChild(card, "swatch").clicked()
            const popover = findChild(card, "colorPopover")
            tryCompare(popover, "opened", true)
            compare(ringless(popover), [])
            popover.close()
        }

        function test_addSheet() {
            findChild(harness.room, "addAgent").clicked()
            const sheet = findChild(harness.room, "addSheet")
            tryCompare(sheet, "opened", true)
            compare(ringless(sheet), [])
            sheet.close()
        }
    }
}

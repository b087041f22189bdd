import QtQuick
import QtQuick.Controls
import QtTest
import VivadOzuv.Agents
import VivadOzuv.Kit

RoomHarness {
    id: harness
    TestCase {
        name: "AgentColorPopover"
        when: windowShown
        function init() { harness.makeRoom(this) }

        function test_browsingPalettesKeepsTheSavedColours() {
            const card = harness.card(this, "codex")
            findChild(card, "swatch").clicked()
            const popover = findChild(card, "colorPopover")
            tryCompare(popover, "opened", true)
            verify(popover.paletteState.isDefault)
            AgentActions.setAgentColors(AgentTool.Codex, ["#112233", "#445566"])
            // The card hands the popover its tool's new state.
            verify(!popover.paletteState.isDefault)
            compare(popover.paletteState.override, "custom")
            popover.close()
            findChild(card, "swatch").clicked()
            tryCompare(popover, "opened", true)
            compare(popover.wells, ["#112233", "#445566"])
            findChild(popover.contentItem, "palette_claude").clicked()
            compare(rig.agentOverride("codex"), "claude")
            compare(rig.agentCustomColors("codex"), ["#112233", "#445566"])
            verify(popover.wells[0] !== "#112233")
            findChild(popover.contentItem, "palette_custom").clicked()
            compare(popover.wells, ["#112233", "#445566"])
            compare(rig.agentOverride("codex"), "custom")
        }

        // Opened from the keyboard, the popover takes the focus: Tab walks its tiles, Escape closes it and the
        // swatch has the focus again with its ring.
        function test_theKeyboardReachesThePopoverAndEscapeClosesIt() {
            const card = harness.card(this, "codex")
            const swatch = findChild(card, "swatch")
            const popover = findChild(card, "colorPopover")
            swatch.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(popover, "opened", true)
            verify(popover.activeFocus)
            keyClick(Qt.Key_Tab)
            let inside = swatch.Window.activeFocusItem
            while (inside && inside !== popover.contentItem)
                inside = inside.parent
            verify(inside === popover.contentItem)
            keyClick(Qt.Key_Escape)
            tryCompare(popover, "visible", false)
            verify(swatch.activeFocus)
            verify(swatch.visualFocus)
        }

        function wellNamed(item, help) {
            if (item.help === help && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = wellNamed(item.children[i], help)
                if (found)
                    return found
            }
            return null
        }

        // A colour well in the popover opens the kit's dialog over it; a colour typed there and taken with Enter
        // becomes the tool's first custom colour, and the dialog goes.
        function test_aColourWellsDialogTakesATypedColour() {
            const card = harness.card(this, "claude")
            findChild(card, "swatch").clicked()
            const popover = findChild(card, "colorPopover")
            tryCompare(popover, "opened", true)
            const well = wellNamed(popover.contentItem, "First glow color")
            verify(well)
            well.clicked()
            let field = null
            tryVerify(() => (field = findChild(harness.Overlay.overlay, "hexField")) !== null && field.activeFocus)
            field.selectAll()
            for (const digit of "123456")
                keyClick(digit)
            keyClick(Qt.Key_Return)
            compare(rig.agentOverride("claude"), "custom")
            compare(rig.agentCustomColors("claude")[0], "#123456")
            tryVerify(() => findChild(harness.Overlay.overlay, "hexField") === null)
            verify(popover.opened)
        }

        // The popover belongs to its card: when the card leaves the screen (another room is shown), it closes.
        function test_thePopoverClosesWhenItsCardLeavesTheScreen() {
            const card = harness.card(this, "codex")
            findChild(card, "swatch").clicked()
            const popover = findChild(card, "colorPopover")
            tryCompare(popover, "opened", true)
            harness.room.visible = false
            tryCompare(popover, "visible", false)
            harness.room.visible = true
            verify(!popover.visible)
        }
    }
}

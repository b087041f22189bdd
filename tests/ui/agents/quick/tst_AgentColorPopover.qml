import QtQuick
import QtTest
import VivadOzuv.Agents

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
            AgentActions.setAgentColors("codex", ["#112233", "#445566"])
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
    }
}

import QtQuick
import QtTest
import VivadOzuv.Onboarding

StepHarness {
    id: harness
    TestCase {
        name: "AgentsStepTiles"
        when: windowShown
        function init() { harness.makeStep(this) }

        function test_everyToolHasATileWhateverIsInstalled() {
            rig.detects([])
            const names = {antigravity: ["Antigravity", "Antigravity"], hermes: ["Hermes", "Hermes"],
                           claude: ["Claude", "Claude Code"], codex: ["Codex", "Codex"],
                           cursor: ["Grok Build", "Grok Build"], gemini: ["Gemini", "Gemini CLI"],
                           opencode: ["OpenCode", "OpenCode"]}
            for (const agent in names) {
                const tile = harness.tile(this, agent)
                verify(tile, agent)
                compare(tile.title, names[agent][0])
                compare(tile.Accessible.name, names[agent][1])
                compare(tile.badge, TileBadge.None)
            }
            const custom = harness.find(this, "customTile")
            compare(custom.title, "+ Custom")
            compare(custom.Accessible.name, "Add your own harness")
            // Tiles share the row in a fixed order.
            const row = harness.find(this, "toolRow")
            let x = -1
            for (const agent of ["antigravity", "hermes", "claude", "codex", "cursor", "gemini", "opencode"]) {
                const tile = harness.tile(this, agent)
                verify(tile.x > x, agent)
                x = tile.x
            }
            verify(custom.x > x)
            verify(!harness.find(this, "detectedBanner").visible)
            verify(!harness.find(this, "connectedSummary").visible)
        }

        function test_selectingATileShowsItsPanel() {
            const panel = harness.find(this, "agentSetupPanel")
            mouseClick(harness.tile(this, "gemini"))
            verify(harness.tile(this, "gemini").isSelected)
            verify(harness.tile(this, "gemini").Accessible.selected)
            compare(panel.displayName, "Gemini CLI")
            verify(panel.visible)
            mouseClick(harness.tile(this, "gemini")) // again: the same selection
            verify(harness.tile(this, "gemini").isSelected)
            mouseClick(harness.find(this, "customTile"))
            verify(harness.find(this, "customTile").isSelected)
            verify(!harness.tile(this, "gemini").isSelected)
            verify(!panel.visible)
            verify(harness.find(this, "customAgentPanel").visible)
        }
    }
}

import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Onboarding

StepHarness {
    id: harness
    TestCase {
        name: "AgentsStepCustom"
        when: windowShown
        function init() {
            harness.makeStep(this)
            mouseClick(harness.find(this, "customTile"))
        }
        function panel() { return harness.find(this, "customAgentPanel") }
        function typeName(text) {
            const field = findChild(panel(), "nameField")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const ch of text) keyClick(ch)
        }

        function test_a_swatchesAndWellsWriteTheOverlaysInputs() {
            const p = panel()
            verify(p.visible)
            compare(findChild(p, "status").word, "Any AI tool")
            verify(!findChild(p, "liveLine").visible)
            verify(findChild(p, "swatch_hermes").isSelected)
            mouseClick(findChild(p, "swatch_codex"))
            compare(harness.overlay.customPaletteID, "codex")
            const codex = findChild(p, "swatch_codex").colors
            compare(p.color1, codex[0].toUpperCase())
            compare(p.color2, codex[codex.length - 1].toUpperCase())
            verify(findChild(p, "swatch_codex").isSelected)
            verify(!findChild(p, "swatch_hermes").isSelected)
            compare(findChild(p, "swatch_codex").Accessible.name, "Codex Violet")
            // A picked colour makes the palette custom: no swatch stays chosen.
            findChild(p, "secondWell").picked("#123456")
            compare(harness.overlay.customPaletteID, "custom")
            compare(p.color2, "#123456")
            for (const id of ["hermes", "antigravity", "claude", "codex", "grok", "approval"])
                verify(!findChild(p, "swatch_" + id).isSelected, id)
            // The inputs outlive a visit to another tile.
            typeName("My Bot")
            mouseClick(harness.tile(this, "claude"))
            mouseClick(harness.find(this, "customTile"))
            compare(findChild(panel(), "nameField").text, "My Bot")
            compare(harness.overlay.customName, "My Bot")
        }

        function test_b_copyPromptSavesANamedHarness() {
            typeName("  My Bot  ")
            findChild(panel(), "firstWell").picked("#112233")
            findChild(panel(), "secondWell").picked("#445566")
            const copy = findChild(panel(), "copyCustomPrompt")
            compare(copy.Accessible.name, "Copy the self-setup prompt for your harness")
            const before = rig.customCount()
            mouseClick(copy)
            compare(rig.customCount(), before + 1)
            compare(rig.customPalette("my-bot"), "custom")
            compare(JSON.stringify(rig.customColors("my-bot")), JSON.stringify(["#112233", "#445566"]))
            compare(rig.toast(), "Prompt copied — paste it into \u2068My Bot\u2069")
            compare(copy.text, "Copied ✓")
            verify(harness.overlay.customSelected)
        }

        function test_c_noNameCopiesTheUniversalPrompt() {
            typeName("!!!")
            const before = rig.customCount()
            mouseClick(findChild(panel(), "copyCustomPrompt"))
            compare(rig.customCount(), before)
            compare(rig.toast(), "Universal setup prompt copied — paste it into any harness.")
        }

        function test_d_aBuiltInNameSelectsThatTool() {
            typeName("Claude")
            mouseClick(findChild(panel(), "swatch_grok"))
            const before = rig.customCount()
            mouseClick(findChild(panel(), "copyCustomPrompt"))
            compare(rig.customCount(), before)
            compare(rig.agentOverride("claude"), "grok")
            verify(rig.wiredViaAsk("claude"))
            compare(rig.toast(), "Claude Code is built in — colors saved and prompt copied.")
            verify(!harness.overlay.customSelected)
            compare(harness.overlay.selectedTool, AgentTool.Claude)
            const setup = harness.find(this, "agentSetupPanel")
            verify(setup.visible)
            compare(findChild(setup, "copyPrompt").text, "Copied ✓")
        }

        function test_e_liveHarnessesTurnTheCardGreen() {
            rig.addLiveHarness("alpha", "Alpha")
            rig.addLiveHarness("beta", "Beta")
            const p = panel()
            compare(findChild(p, "status").word, "Live")
            verify(findChild(p, "liveLine").visible)
            compare(findChild(p, "liveLine").text, "\u2068Alpha\u2069, \u2068Beta\u2069 is live — customize anytime in Agents.")
            compare(harness.find(this, "customTile").badge, TileBadge.Live)
        }
    }
}

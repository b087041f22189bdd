import QtQuick
import QtTest
import VivadOzuv.Kit

StepHarness {
    id: harness
    TestCase {
        name: "AgentsStepConnect"
        when: windowShown
        function init() { harness.makeStep(this) }

        // Runs first (alphabetical): the banner over fresh detection, then connect-all.
        function test_a_bannerConnectsOnlyToolsNotYetWired() {
            // Gemini wires itself from a copied prompt first: no second hook for it.
            mouseClick(harness.tile(this, "gemini"))
            mouseClick(harness.find(this, "copyPrompt"))
            rig.detects(["claude", "codex", "gemini"])
            const banner = harness.find(this, "detectedBanner")
            verify(banner.visible)
            compare(harness.find(this, "bannerTitle").text, "Found 2 tools on this computer")
            const button = harness.find(this, "connectAll")
            compare(button.text, "Connect All")
            compare(button.Accessible.name, "Connect All")

            rig.connectAllGives(["claude"], ["codex"])
            waitForRendering(harness.step) // the banner has just come: let it be laid out
            mouseClick(button)
            compare(JSON.stringify(rig.connectAllSkipped()), JSON.stringify(["gemini"]))
            verify(rig.connected("claude"))
            compare(rig.toast(), "1 detected tool connected · backup saved. Codex kept its existing hook.")
            // The first connected tool is selected and sent its test signal.
            compare(harness.overlay.selectedTool, AgentTool.Claude)
            compare(JSON.stringify(rig.linkOpens()), JSON.stringify(["claude"]))
            // Codex is still pending: one tool, named.
            compare(harness.find(this, "bannerTitle").text, "Found Codex on this computer")
            compare(button.text, "Connect")
            compare(harness.find(this, "connectedSummary").Accessible.name, "1 connected")
        }

        function test_b_panelConnectsOneToolAndTestsIt() {
            mouseClick(harness.tile(this, "opencode"))
            const panel = harness.find(this, "agentSetupPanel")
            compare(panel.displayName, "OpenCode")
            const status = findChild(panel, "status")
            compare(status.word, "Not connected")
            const connect = findChild(panel, "connect")
            compare(connect.text, "Connect")
            compare(connect.Accessible.name, "Connect OpenCode")
            compare(findChild(panel, "connectSecondLine").text, "Writes directly to ~/.config/opencode — backup saved first.")

            rig.connectsTo("opencode", "/home/u/.config/opencode/plugin/vivad-ozuv.js")
            const before = rig.linkOpens().length
            mouseClick(connect)
            compare(rig.onboardingConnects(), 1)
            compare(rig.toast(), "OpenCode connected (vivad-ozuv.js). Backup saved.")
            compare(status.word, "Connected")
            compare(findChild(panel, "connectFirstLine").text, "/home/u/.config/opencode/plugin/vivad-ozuv.js")
            compare(findChild(panel, "connectSecondLine").text, "Backed up first. Restart OpenCode once to activate.")
            compare(harness.overlay.selectedTool, AgentTool.Opencode)
            compare(rig.linkOpens().length, before) // a single connect sends no test signal

            // Connected: the same button tests, keeping its name.
            compare(connect.text, "Test Glow")
            compare(connect.Accessible.name, "Connect OpenCode")
            mouseClick(connect)
            compare(rig.toast(), "Test signal sent for OpenCode.")
        }

        function test_c_copyPromptConfirmsAndMarksTheTool() {
            mouseClick(harness.tile(this, "hermes"))
            const panel = harness.find(this, "agentSetupPanel")
            const copy = findChild(panel, "copyPrompt")
            compare(copy.text, "Copy Prompt")
            compare(copy.Accessible.name, "Copy setup prompt for Hermes")
            mouseClick(copy)
            compare(rig.clipboard(), "ask hermes")
            verify(rig.wiredViaAsk("hermes"))
            compare(rig.toast(), "Prompt copied — paste it into Hermes")
            compare(copy.text, "Copied ✓")
            compare(findChild(panel, "status").word, "Prompt copied")
            compare(findChild(panel, "promptLine").text,
                    "Paste into Hermes's chat and press Return — flips Live automatically.")
            // Another tool's panel shows no confirmation.
            mouseClick(harness.tile(this, "claude"))
            compare(copy.text, "Copy Prompt")
        }

        function test_d_liveToolOffersATestGlowOnly() {
            rig.makeLive("antigravity")
            mouseClick(harness.tile(this, "antigravity"))
            const panel = harness.find(this, "agentSetupPanel")
            compare(findChild(panel, "status").word, "Live")
            verify(findChild(panel, "liveTestGlow").visible)
            verify(!findChild(panel, "connect").visible)
            verify(!findChild(panel, "copyPrompt").visible)
            rig.linkOpenFails()
            const plays = rig.previews()
            mouseClick(findChild(panel, "liveTestGlow"))
            compare(rig.previews(), plays + 1) // the glow plays here instead
        }
    }
}

import QtQuick
import QtTest

StepHarness {
    id: harness
    TestCase {
        name: "AgentsStepBadges"
        when: windowShown
        function init() { harness.makeStep(this) }

        function test_badgesAndSummaryFollowConnectedAndLive() {
            verify(!harness.find(this, "connectedSummary").visible)
            rig.connectsTo("codex", "/home/u/.codex/config.toml")
            mouseClick(harness.tile(this, "codex"))
            compare(harness.tile(this, "codex").badge, "")
            mouseClick(harness.find(this, "connect"))
            compare(harness.tile(this, "codex").badge, "connected")
            rig.makeLive("codex")
            compare(harness.tile(this, "codex").badge, "live")
            // A copied prompt alone earns no badge.
            mouseClick(harness.tile(this, "opencode"))
            mouseClick(harness.find(this, "copyPrompt"))
            compare(harness.tile(this, "opencode").badge, "")
            // Live without our hook still counts.
            rig.makeLive("gemini")
            compare(harness.tile(this, "gemini").badge, "live")
            const summary = harness.find(this, "connectedSummary")
            verify(summary.visible)
            compare(summary.Accessible.name, "2 connected")
            verify(!harness.find(this, "customTile").hasLiveCustomAgent)
        }
    }
}

import QtQuick
import QtTest
import VivadOzuv.Onboarding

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
            compare(harness.tile(this, "codex").badge, TileBadge.None)
            mouseClick(harness.find(this, "connect"))
            compare(harness.tile(this, "codex").badge, TileBadge.Connected)
            rig.makeLive("codex")
            compare(harness.tile(this, "codex").badge, TileBadge.Live)
            // A copied prompt alone earns no badge.
            mouseClick(harness.tile(this, "opencode"))
            mouseClick(harness.find(this, "copyPrompt"))
            compare(harness.tile(this, "opencode").badge, TileBadge.None)
            // Live without our hook still counts.
            rig.makeLive("gemini")
            compare(harness.tile(this, "gemini").badge, TileBadge.Live)
            const summary = harness.find(this, "connectedSummary")
            verify(summary.visible)
            compare(summary.Accessible.name, "2 connected")
            verify(!harness.find(this, "customTile").hasLiveCustomAgent)
        }
    }
}

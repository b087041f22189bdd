import QtQuick
import QtTest

RoomHarness {
    id: harness
    TestCase {
        name: "CardActions"
        when: windowShown
        function init() { harness.makeRoom(this) }

        function test_connectTurnsTheCardWiredAndAsksForARestartWhereNeeded() {
            rig.connectsTo("claude", "/home/u/.claude/settings.json")
            findChild(harness.card(this, "claude"), "primary").clicked()
            verify(rig.connected("claude"))
            tryCompare(harness.card(this, "claude"), "statusTitle", "Wired")
            compare(harness.card(this, "claude").primaryTitle, "Connected")
            compare(rig.toast(), "Claude Code connected · link accepted by the desktop.")
            compare(harness.card(this, "claude").banners.length, 0)

            rig.connectsTo("codex", "/home/u/.codex/config.toml")
            findChild(harness.card(this, "codex"), "primary").clicked()
            tryCompare(harness.card(this, "codex"), "statusTitle", "Wired")
            compare(harness.card(this, "codex").banners.length, 1)
            compare(harness.card(this, "codex").banners[0].text, "Restart Codex once to activate.")
        }

        function test_disconnectFromTheMenu() {
            rig.connectsTo("gemini", "/h/.gemini/settings.json")
            findChild(harness.card(this, "gemini"), "primary").clicked()
            tryCompare(harness.card(this, "gemini"), "canDisconnect", true)
            rig.disconnects("gemini")
            findChild(harness.card(this, "gemini"), "more").chosen("disconnect")
            tryCompare(harness.card(this, "gemini"), "statusTitle", "Not connected")
            compare(rig.toast(), "Gemini CLI disconnected · hook removed")
        }

        function test_askRowCopiesThePrompt() {
            findChild(harness.card(this, "opencode"), "ask").clicked()
            compare(rig.clipboard(), "ask opencode")
            tryCompare(harness.card(this, "opencode"), "statusTitle", "Prompt copied")
            compare(harness.card(this, "opencode").lineText, "Paste in OpenCode — flips Live on first run.")
            compare(rig.toast(), "Prompt copied — paste it in OpenCode to connect")
        }
    }
}

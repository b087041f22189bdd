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

        // Choosing Disconnect changes the menu's own items while it closes: it stays closed, and opens again on a
        // click with the new items.
        function test_menuStaysClosedAfterDisconnect() {
            rig.connectsTo("gemini", "/h/.gemini/settings.json")
            findChild(harness.card(this, "gemini"), "primary").clicked()
            tryCompare(harness.card(this, "gemini"), "canDisconnect", true)
            rig.disconnects("gemini")
            const more = findChild(harness.card(this, "gemini"), "more")
            const menu = findChild(more, "menu")
            mouseClick(more)
            tryCompare(menu, "opened", true)
            const item = findChild(menu, "menu_disconnect")
            verify(item)
            tryVerify(() => item.width > 0 && item.height > 0)
            waitForRendering(harness.room)
            const spot = item.mapToItem(harness, item.width / 2, item.height / 2)
            mouseClick(harness, spot.x, spot.y)
            tryCompare(harness.card(this, "gemini"), "statusTitle", "Not connected")
            compare(rig.toast(), "Gemini CLI disconnected · hook removed")
            tryCompare(menu, "visible", false)
            // Nothing to wait for when all is well: let queued events and a frame run, then look again.
            for (let i = 0; i < 5; ++i) wait(0)
            waitForRendering(harness.room)
            compare(menu.visible, false)

            mouseClick(more)
            tryCompare(menu, "opened", true)
            const shown = []
            for (let i = 0; i < menu.count; ++i) shown.push(menu.itemAt(i).objectName)
            verify(shown.indexOf("menu_testGlow") >= 0, shown)
            verify(shown.indexOf("menu_disconnect") < 0, shown)
            menu.close()
            tryCompare(menu, "visible", false)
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

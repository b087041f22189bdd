import QtQuick
import QtTest
import VivadOzuv.Agents

// The agents room over the real store and a scripted bridge: what the user clicks, what the cards then show, and
// what reached the store and the clipboard.
Item {
    id: top
    width: 880
    height: 1400

    Component {
        id: roomComponent
        AgentsRoomBody { width: top.width }
    }

    TestCase {
        name: "AgentsRoom"
        when: windowShown

        property var room

        function init() {
            rig.reset()
            room = createTemporaryObject(roomComponent, top)
            verify(room)
            waitForRendering(room)
        }

        function card(agent) { return findChild(room, "agentCard_" + agent) }
        function status(agent) { return findChild(card(agent), "status").title }

        function test_allSevenToolsThenShortcuts() {
            for (const agent of ["antigravity", "hermes", "claude", "codex", "cursor", "gemini", "opencode"]) {
                verify(card(agent), agent)
                compare(status(agent), "Not connected")
            }
            verify(findChild(room, "shortcutCard"))
            compare(findChild(room, "summary").text, "No tools connected yet")
            compare(findChild(room, "connectAll").visible, false)
            compare(card("cursor").name, "Grok Build")
        }

        function test_connectTurnsTheCardWired() {
            rig.connectsTo("claude", "/home/u/.claude/settings.json")
            findChild(card("claude"), "primary").clicked()
            verify(rig.connected("claude"))
            tryCompare(card("claude"), "statusTitle", "Wired")
            compare(card("claude").primaryTitle, "Connected")
            compare(rig.toast(), "Claude Code connected · link accepted by the desktop.")
            compare(findChild(room, "summary").text, "1 wired · awaiting signal")
            // A restart is asked of tools other than Claude Code and Grok Build.
            compare(card("claude").banners.length, 0)

            rig.connectsTo("codex", "/home/u/.codex/config.toml")
            findChild(card("codex"), "primary").clicked()
            tryCompare(card("codex"), "statusTitle", "Wired")
            compare(card("codex").banners.length, 1)
            compare(card("codex").banners[0].text, "Restart Codex once to activate.")
        }

        function test_disconnectFromTheMenu() {
            rig.connectsTo("gemini", "/h/.gemini/settings.json")
            findChild(card("gemini"), "primary").clicked()
            rig.disconnects("gemini")
            findChild(card("gemini"), "more").chosen("disconnect")
            tryCompare(card("gemini"), "statusTitle", "Not connected")
            compare(rig.toast(), "Gemini CLI disconnected · hook removed")
        }

        function test_askRowCopiesThePromptOnlyWhenTheClipboardTakesIt() {
            findChild(card("claude"), "ask").clicked()
            compare(rig.clipboard(), "ask claude")
            tryCompare(card("claude"), "statusTitle", "Prompt copied")
            compare(rig.toast(), "Prompt copied — paste it in Claude Code to connect")

            rig.refusesClipboard()
            findChild(card("codex"), "ask").clicked()
            compare(card("codex").statusTitle, "Not connected")
            verify(rig.toast().indexOf("Could not copy") === 0)
        }

        function test_connectAllCountsOnlyWhatItWillConnect() {
            findChild(card("gemini"), "ask").clicked()
            rig.detects(["claude", "gemini", "opencode"])
            const button = findChild(room, "connectAll")
            tryCompare(button, "visible", true)
            compare(button.text, "Connect 2 Detected")
        }

        function test_shortcutCardCopiesTheDoneURL() {
            findChild(findChild(room, "shortcutCard"), "copyURL").clicked()
            compare(rig.clipboard(), "vivadozuv://signal?agent=hermes&event=done")
            compare(rig.toast(), "Signal URL copied — paste it into any script.")
        }

        function test_addSheetStoresANamedHarnessAndRemoveAsksFirst() {
            findChild(room, "addAgent").clicked()
            const sheet = findChild(room, "addSheet")
            tryCompare(sheet, "opened", true)
            sheet.name = "  My Bot  "
            findChild(sheet.contentItem, "copySetupPrompt").clicked()
            tryCompare(sheet, "visible", false)
            compare(rig.customCount(), 1)
            compare(rig.toast(), "Prompt copied — paste it into My Bot")

            const custom = findChild(room, "customCard_my-bot")
            verify(custom)
            compare(custom.statusTitle, "Prompt copied")
            findChild(custom, "more").chosen("remove")
            const confirm = findChild(custom, "removeConfirmation")
            tryCompare(confirm, "opened", true)
            compare(rig.customCount(), 1)
            confirm.accept()
            tryVerify(() => rig.customCount() === 0, 1000, "removed after the confirmation")
        }

        function test_colourPopoverBrowsingKeepsSavedColours() {
            AgentActions.setAgentColors("codex", ["#112233", "#445566"])
            findChild(card("codex"), "swatch").clicked()
            const popover = findChild(card("codex"), "colorPopover")
            tryCompare(popover, "opened", true)
            compare(popover.wells, ["#112233", "#445566"])
            findChild(popover.contentItem, "palette_claude").clicked()
            compare(rig.agentOverride("codex"), "claude")
            compare(rig.agentCustomColors("codex"), ["#112233", "#445566"])
            findChild(popover.contentItem, "palette_custom").clicked()
            compare(popover.wells, ["#112233", "#445566"])
            compare(rig.agentOverride("codex"), "custom")
        }
    }
}

import QtQuick
import QtTest

RoomHarness {
    id: harness
    TestCase {
        name: "RoomFresh"
        when: windowShown
        function init() { harness.makeRoom(this) }

        function test_sevenToolsInOrderThenTheShortcutCard() {
            const order = ["antigravity", "hermes", "claude", "codex", "cursor", "gemini", "opencode"]
            for (const agent of order) {
                const card = harness.card(this, agent)
                verify(card, agent)
                compare(card.statusTitle, "Not connected")
                compare(card.primaryTitle, "Connect")
                compare(card.primaryAccessibleName, "Connect " + card.name)
            }
            compare(harness.card(this, "cursor").name, "Grok Build")
            compare(harness.card(this, "gemini").askLabel, "Ask Gemini")
            verify(findChild(harness.room, "shortcutCard"))
            compare(findChild(harness.room, "summary").text, "No tools connected yet")
            compare(findChild(harness.room, "connectAll").visible, false)
        }

        function test_shortcutCardCopiesSignalURLs() {
            const shortcut = findChild(harness.room, "shortcutCard")
            findChild(shortcut, "copyURL").clicked()
            compare(rig.clipboard(), "vivadozuv://signal?agent=hermes&event=done")
            compare(rig.toast(), "Signal URL copied — paste it into any script.")
            findChild(shortcut, "more").chosen("error")
            compare(rig.clipboard(), "vivadozuv://signal?agent=hermes&event=error")
            compare(rig.toast(), "Error URL copied.")
        }
    }
}

import QtQuick
import QtTest

RoomHarness {
    id: harness
    TestCase {
        name: "ClipboardRefused"
        when: windowShown
        function init() { harness.makeRoom(this) }

        function test_aRefusedCopyIsNotCalledCopied() {
            rig.refusesClipboard()
            findChild(harness.card(this, "codex"), "ask").clicked()
            compare(harness.card(this, "codex").statusTitle, "Not connected")
            compare(rig.toast(), "Could not copy — the clipboard did not accept the text.")
            findChild(findChild(harness.room, "shortcutCard"), "copyURL").clicked()
            compare(rig.toast(), "Could not copy — the clipboard did not accept the text.")
        }
    }
}

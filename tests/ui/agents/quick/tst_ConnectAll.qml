import QtQuick
import QtTest

RoomHarness {
    id: harness
    TestCase {
        name: "ConnectAll"
        when: windowShown
        function init() { harness.makeRoom(this) }

        function test_countsOnlyWhatItWillConnect() {
            findChild(harness.card(this, "gemini"), "ask").clicked()
            rig.detects(["claude", "gemini", "opencode"])
            const button = findChild(harness.room, "connectAll")
            tryCompare(button, "visible", true)
            compare(button.text, "Connect 2 Detected")
        }
    }
}

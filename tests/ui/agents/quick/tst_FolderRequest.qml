import QtQuick
import QtTest

// The bridge's folder requests open the studio's own folder dialog at the suggested folder; a choice the request
// carries (Hermes' allowlist) is asked first.
RoomHarness {
    id: harness
    TestCase {
        name: "FolderRequest"
        when: windowShown
        function init() { harness.makeRoom(this) }

        function test_dialogOpensAtTheSuggestedFolderAndAnswersTheBridge() {
            const host = findChild(harness.room, "folderRequestHost")
            verify(host)
            rig.requestFolder("/tmp", false)
            tryCompare(host.dialog, "visible", true)
            compare(host.dialog.currentFolder.toString(), "file:///tmp")
            compare(host.dialog.title, "Connect Hermes")
            host.dialog.reject()
            tryVerify(() => rig.folderAnswer() === "(cancelled)")
        }

        function test_aChoiceIsAskedBeforeTheDialog() {
            const host = findChild(harness.room, "folderRequestHost")
            rig.requestFolder("/tmp", true)
            tryCompare(host.note, "opened", true)
            compare(host.dialog.visible, false)
            host.note.close()
            tryVerify(() => rig.folderAnswer() === "(cancelled)")
        }
    }
}

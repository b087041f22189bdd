import QtQuick
import QtTest

// The bridge's folder requests open the studio's own folder picker at the suggested folder. It lists hidden folders
// (where the tools keep their settings), says what to choose and why whatever the tool, and carries the request's
// choice (Hermes' allowlist) below the list.
RoomHarness {
    id: harness
    TestCase {
        name: "FolderRequest"
        when: windowShown
        function init() { harness.makeRoom(this) }
        function cleanup() {
            const host = findChild(harness.room, "folderRequestHost")
            if (host && host.dialog.visible) host.dialog.reject()
        }

        function openedPicker(start, withCheckbox) {
            const host = findChild(harness.room, "folderRequestHost")
            verify(host)
            rig.requestFolder(start, withCheckbox)
            tryCompare(host.dialog, "opened", true)
            return host.dialog
        }
        function listed(picker) {
            const list = findChild(picker, "folderList")
            const out = []
            for (let i = 0; i < list.count; ++i) out.push(list.model.get(i, "fileName"))
            return JSON.stringify(out.sort())
        }
        // Clicks the middle of an item where the window shows it.
        function clickOn(item, count) {
            verify(item)
            tryVerify(() => item.visible && item.width > 0 && item.height > 0)
            waitForRendering(item)
            const spot = item.mapToItem(harness, item.width / 2, item.height / 2)
            if (count === 2) mouseDoubleClickSequence(harness, spot.x, spot.y)
            else mouseClick(harness, spot.x, spot.y)
        }
        function row(picker, name) {
            let found = null
            tryVerify(() => (found = findChild(findChild(picker, "folderList"), "folderRow_" + name)) !== null)
            return found
        }

        function test_listsHiddenFoldersAndTheClickedOneIsThePick() {
            const home = rig.toolsHome()
            const picker = openedPicker(home, false)
            compare(findChild(picker, "folderTitle").text, "Connect Hermes")
            // The explanation is there without a choice to make too.
            compare(findChild(picker, "folderMessage").text, "Choose the ~/.hermes folder.")
            verify(findChild(picker, "folderMessage").visible)
            compare(findChild(picker, "folderChoice").visible, false)
            compare(findChild(picker, "folderAccept").text, "Allow & Connect")
            tryCompare(findChild(picker, "folderList"), "count", 5)
            compare(listed(picker), JSON.stringify([".claude", ".cursor", ".grok", ".hermes", "Documents"]))

            clickOn(row(picker, ".claude"))
            tryVerify(() => row(picker, ".claude").chosen)
            clickOn(findChild(picker, "folderAccept"))
            tryVerify(() => rig.folderAnswer() === home + "/.claude")
            tryCompare(picker, "visible", false)
        }

        function test_doubleClickOpensAFolderAndParentFolderGoesBack() {
            const home = rig.toolsHome()
            const picker = openedPicker(home, false)
            clickOn(row(picker, ".hermes"), 2)
            tryVerify(() => picker.currentFolder.toString() === "file://" + home + "/.hermes")
            tryCompare(findChild(picker, "folderList"), "count", 0)
            compare(findChild(picker, "folderPath").text, home + "/.hermes")
            // Inside it, nothing is highlighted: the folder shown is the pick.
            clickOn(findChild(picker, "folderUp"))
            tryCompare(findChild(picker, "folderList"), "count", 5)
            clickOn(findChild(picker, "folderUp"))
            clickOn(findChild(picker, "folderCancel"))
            tryVerify(() => rig.folderAnswer() === "(cancelled)")
        }

        function test_nothingHighlightedPicksTheFolderShownAndEscapeCancels() {
            const home = rig.toolsHome()
            let picker = openedPicker(home + "/.claude", false)
            clickOn(findChild(picker, "folderAccept"))
            tryVerify(() => rig.folderAnswer() === home + "/.claude")

            picker = openedPicker(home, false)
            keyClick(Qt.Key_Escape)
            tryVerify(() => rig.folderAnswer() === "(cancelled)")
            tryCompare(picker, "visible", false)
        }

        function test_aMissingFolderOpensWhereItWouldBeMade() {
            const home = rig.toolsHome()
            const picker = openedPicker(home + "/.codex/sub", false)
            compare(picker.currentFolder.toString(), "file://" + home)
            picker.reject()
            tryVerify(() => rig.folderAnswer() === "(cancelled)")
        }

        function test_theRequestsChoiceIsInThePicker() {
            const home = rig.toolsHome()
            let picker = openedPicker(home + "/.hermes", true)
            const choice = findChild(picker, "folderChoice")
            verify(choice.visible)
            verify(choice.checked)
            clickOn(findChild(picker, "folderAccept"))
            tryVerify(() => rig.folderAnswer() === home + "/.hermes +allowlist")

            picker = openedPicker(home + "/.hermes", true)
            clickOn(findChild(picker, "folderChoice"))
            compare(findChild(picker, "folderChoice").checked, false)
            clickOn(findChild(picker, "folderAccept"))
            tryVerify(() => rig.folderAnswer() === home + "/.hermes")
        }

        function test_aNewRequestWhileOneIsShownCancelsTheFirst() {
            const home = rig.toolsHome()
            openedPicker(home, false)
            const first = rig.requestCount() - 1
            rig.requestFolder(home + "/.grok", false)
            compare(rig.folderAnswer(first), "(cancelled)")
            compare(rig.folderAnswer(), "(waiting)")
            const picker = findChild(harness.room, "folderRequestHost").dialog
            verify(picker.opened)
            compare(picker.currentFolder.toString(), "file://" + home + "/.grok")
            picker.reject()
            tryVerify(() => rig.folderAnswer() === "(cancelled)")
        }
    }
}

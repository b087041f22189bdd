import QtQuick
import QtTest

// The bridge's folder requests open the studio's own folder picker at the suggested folder. It lists hidden folders
// (where the tools keep their settings), says what to choose for every tool, and carries the request's choice
// (Hermes' allowlist) below the list.
RoomHarness {
    id: harness
    TestCase {
        name: "FolderRequest"
        when: windowShown
        function init() { harness.makeRoom(this) }

        function names(testCase, picker) {
            const list = findChild(picker, "folderList")
            const out = []
            for (let i = 0; i < list.count; ++i) out.push(list.model.get(i, "fileName"))
            return out.sort()
        }

        function test_pickerListsHiddenFoldersAndExplainsTheChoice() {
            const host = findChild(harness.room, "folderRequestHost")
            verify(host)
            const home = rig.toolsHome()
            rig.requestFolder(home, false)
            const picker = host.dialog
            tryCompare(picker, "opened", true)
            compare(picker.title, "Connect Hermes")
            compare(findChild(picker, "folderMessage").text, "Choose the ~/.hermes folder.")
            verify(findChild(picker, "folderMessage").visible)
            compare(findChild(picker, "folderChoice").visible, false)
            tryVerify(() => findChild(picker, "folderList").count === 5)
            compare(JSON.stringify(names(this, picker)),
                    JSON.stringify([".claude", ".cursor", ".grok", ".hermes", "Documents"]))

            // The highlighted folder is the pick.
            const list = findChild(picker, "folderList")
            for (let i = 0; i < list.count; ++i)
                if (list.model.get(i, "fileName") === ".claude") list.currentIndex = i
            mouseClick(findChild(picker, "folderAccept"))
            tryVerify(() => rig.folderAnswer() === home + "/.claude")
            tryCompare(picker, "visible", false)
        }

        function test_nothingHighlightedPicksTheFolderShownAndCancelAnswersToo() {
            const host = findChild(harness.room, "folderRequestHost")
            const home = rig.toolsHome()
            rig.requestFolder(home + "/.claude", false)
            tryCompare(host.dialog, "opened", true)
            mouseClick(findChild(host.dialog, "folderAccept"))
            tryVerify(() => rig.folderAnswer() === home + "/.claude")

            rig.requestFolder(home, false)
            tryCompare(host.dialog, "opened", true)
            host.dialog.reject()
            tryVerify(() => rig.folderAnswer() === "(cancelled)")
        }

        function test_aMissingFolderOpensWhereItWouldBeMade() {
            const host = findChild(harness.room, "folderRequestHost")
            const home = rig.toolsHome()
            rig.requestFolder(home + "/.codex/sub", false)
            tryCompare(host.dialog, "opened", true)
            compare(host.dialog.currentFolder.toString(), "file://" + home)
            host.dialog.reject()
            tryVerify(() => rig.folderAnswer() === "(cancelled)")
        }

        function test_theRequestsChoiceIsInThePicker() {
            const host = findChild(harness.room, "folderRequestHost")
            const home = rig.toolsHome()
            rig.requestFolder(home + "/.hermes", true)
            tryCompare(host.dialog, "opened", true)
            const choice = findChild(host.dialog, "folderChoice")
            verify(choice.visible)
            verify(choice.checked)
            mouseClick(findChild(host.dialog, "folderAccept"))
            tryVerify(() => rig.folderAnswer() === home + "/.hermes +allowlist")
        }
    }
}

import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Agents

RoomHarness {
    id: harness
    TestCase {
        name: "CustomHarness"
        when: windowShown
        function init() { harness.makeRoom(this) }

        function test_addSheetStoresANamedHarnessAndRemoveAsksFirst() {
            findChild(harness.room, "addAgent").clicked()
            const sheet = findChild(harness.room, "addSheet")
            tryCompare(sheet, "opened", true)
            sheet.name = "  My Bot  "
            findChild(sheet.contentItem, "copySetupPrompt").clicked()
            tryCompare(sheet, "visible", false)
            compare(rig.customCount(), 1)
            compare(rig.toast(), "Prompt copied — paste it into \u2068My Bot\u2069")

            const custom = findChild(harness.room, "customCard_my-bot")
            verify(custom)
            compare(custom.statusTitle, "Prompt copied")
            findChild(custom, "more").chosen("remove")
            const confirm = findChild(custom, "removeConfirmation")
            tryCompare(confirm, "opened", true)
            compare(rig.customCount(), 1)
            // Two buttons in the kit's look, and the title in the kit's type: none of the style's light widgets.
            compare(confirm.footer.count, 2)
            compare(confirm.header.text, "Remove \u2068My Bot\u2069?")
            compare(confirm.header.font.family, Theme.fontFamily)
            confirm.accept()
            tryVerify(() => rig.customCount() === 0, 5000, "removed after the confirmation")
            compare(rig.toast(), "\u2068My Bot\u2069 removed.")
        }

        function test_builtInNameInTheSheetIsTheTool() {
            findChild(harness.room, "addAgent").clicked()
            const sheet = findChild(harness.room, "addSheet")
            tryCompare(sheet, "opened", true)
            const before = rig.customCount()
            sheet.name = "Claude Code"
            findChild(sheet.contentItem, "copySetupPrompt").clicked()
            compare(rig.customCount(), before)
            compare(rig.clipboard(), "ask claude")
            compare(rig.agentOverride("claude"), "")
            compare(rig.toast(), "Claude Code is built in — prompt copied.")
        }

        function test_appearancePaletteBrowsingKeepsTheCustomColours() {
            AgentActions.addCustomAgent("Aider", "cpu", "custom", ["#112233", "#445566"], true)
            const custom = findChild(harness.room, "customCard_aider")
            verify(custom)
            findChild(custom, "swatch").clicked()
            const popover = findChild(custom, "appearance")
            tryCompare(popover, "opened", true)
            compare(popover.wells, ["#112233", "#445566"])
            findChild(popover.contentItem, "palette_codex").clicked()
            compare(rig.customPalette("aider"), "codex")
            compare(rig.customColors("aider"), ["#112233", "#445566"])
            popover.close()
            compare(rig.customColors("aider"), ["#112233", "#445566"])
        }
    }
}

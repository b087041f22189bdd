import QtQuick
import QtQuick.Controls
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio

// The rule palette menu over the store's custom colours: its entries per kind, its label and dot, one report
// per pick.
TestCase {
    name: "RulePaletteMenu"
    width: 400
    height: 500
    visible: true
    when: windowShown

    Component {
        id: menuComponent
        RulePaletteMenu {
            property var picks: []
            customColors: Preferences.customColors
            onSelected: (id) => picks.push(id)
        }
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function titles(menu) {
        const list = []
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            const divider = item.contentItem && item.contentItem.objectName === "divider"
            list.push(divider ? "---" : item.text)
        }
        return list
    }

    function test_entriesPerKind_data() {
        return [
            { tag: "done", kind: EventKind.Done, count: 11, first: "Zovaz Default", second: "---" },
            { tag: "approval", kind: EventKind.Approval, count: 9, first: "Zedaro Duz", second: "Antigravity" },
            { tag: "error", kind: EventKind.Error, count: 9, first: "Zedaro Duz", second: "Antigravity" },
        ]
    }
    function test_entriesPerKind(data) {
        const picker = createTemporaryObject(menuComponent, this, { kind: data.kind, paletteID: "hermes" })
        const list = titles(picker.menu)
        compare(list.length, data.count)
        compare(list[0], data.first)
        compare(list[1], data.second)
        compare(list[list.length - 1], "Custom")
    }

    // The divider after "Zovaz Default" stays in the menu, with a line that shows, after the script engine has
    // collected its garbage (a divider nothing held on to was collected and vanished from the open menu).
    function test_theDividerOutlivesAGarbageCollection() {
        const picker = createTemporaryObject(menuComponent, this, { kind: EventKind.Done, paletteID: "hermes" })
        gc()
        wait(0)
        gc()
        mouseClick(picker)
        tryCompare(picker.menu, "opened", true)
        compare(titles(picker.menu)[1], "---")
        const divider = picker.menu.itemAt(1)
        verify(divider.visible)
        tryVerify(() => divider.height > 0 && divider.contentItem.height >= 1)
        picker.menu.close()
    }

    function test_labelFollowsThePalette_data() {
        return [
            { tag: "agent", id: "agent", label: "Zovaz Default" },
            { tag: "catalogue", id: "claude", label: "Claude Warm" },
            { tag: "custom", id: "custom", label: "Custom" },
            { tag: "unknown", id: "gone-palette", label: "Zedaro Duz" },
        ]
    }
    function test_labelFollowsThePalette(data) {
        const picker = createTemporaryObject(menuComponent, this, { kind: EventKind.Error, paletteID: data.id })
        compare(findNamed(picker, "paletteLabel").text, data.label)
        compare(picker.Accessible.name, "Palette")
    }

    function test_customDotFollowsTheStoresColours() {
        const picker = createTemporaryObject(menuComponent, this, { kind: EventKind.Done, paletteID: "custom" })
        compare(Theme.hexString(findNamed(picker, "paletteDot").color), Preferences.customColors[0].toUpperCase())
    }

    function test_pickingReportsOnceEvenTheCurrentPalette() {
        const picker = createTemporaryObject(menuComponent, this, { kind: EventKind.Done, paletteID: "claude" })
        mouseClick(picker)
        tryCompare(picker.menu, "opened", true)
        let index = -1
        for (let i = 0; i < picker.menu.count; ++i)
            if (picker.menu.itemAt(i).text === "Claude Warm")
                index = i
        picker.menu.itemAt(index).triggered()
        compare(picker.picks, ["claude"])
        picker.menu.itemAt(0).triggered()
        compare(picker.picks, ["claude", "agent"])
    }
}

import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio

// Palette cards, icon finish cards and the custom colour editor fed plain values: selection, hints, limits.
TestCase {
    name: "PaletteCards"
    width: 760
    height: 600
    visible: true
    when: windowShown

    Component {
        id: paletteComponent
        PaletteCard {
            property int clicks: 0
            width: 300
            paletteID: "claude"
            name: "Claude Warm"
            blurb: "Terracotta, coral and pale peach."
            colors: ["#111111", "#222222"]
            customColors: ["#ABCDEF", "#FEDCBA"]
            selectedPaletteID: "hermes"
            onClicked: clicks += 1
        }
    }
    Component {
        id: finishComponent
        IconFinishCard {
            property int clicks: 0
            width: 100
            onClicked: clicks += 1
        }
    }
    Component {
        id: editorComponent
        CustomColorsEditor {
            width: 500
            property var calls: []
            onAddRequested: calls.push("add")
            onRemoveRequested: (index) => calls.push("remove:" + index)
            onColorPicked: (index, colour) => calls.push("set:" + index + ":" + Theme.hexString(colour))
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
    function findAllNamed(item, name, into) {
        if (!item)
            return into
        if (item.objectName === name)
            into.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAllNamed(item.children[i], name, into)
        return into
    }

    function test_paletteCardSelectionAndHint() {
        const card = createTemporaryObject(paletteComponent, this, { paletteID: "custom", name: "Custom",
                                           wide: true })
        verify(card.height >= 56)
        compare(findNamed(card, "paletteHint").text, "Click to customize")
        verify(!card.Accessible.selected)
        card.selectedPaletteID = "custom"
        compare(findNamed(card, "paletteHint").text, "Edit colors below")
        compare(Theme.hexString(findNamed(card, "paletteHint").color), "#38BDF8")
        verify(card.Accessible.selected)
        mouseClick(card)
        mouseClick(card)
        compare(card.clicks, 2)
    }

    function test_compactPaletteCard() {
        const card = createTemporaryObject(paletteComponent, this)
        verify(card.height >= 84)
        compare(card.Accessible.name, "Claude Warm")
        compare(findNamed(card, "paletteHint"), null)
    }

    function test_iconFinishNamesTooltipsAndOneSelection() {
        const finishes = [Finish.HermesGlass, Finish.TitaniumHermes, Finish.TitaniumGold, Finish.AntigravityGlass,
                          Finish.ClaudeGlass]
        const names = ["Zedaro Duz", "Satin Titanium", "Solar Gold", "Antigravity", "Claude Warm"]
        const cards = finishes.map((f, i) => createTemporaryObject(finishComponent, this,
                                   { finish: f, isSelected: f === Finish.TitaniumGold, x: i * 110 }))
        for (let i = 0; i < cards.length; ++i) {
            compare(cards[i].Accessible.name, names[i])
            compare(cards[i].Accessible.selected, i === 2)
            compare(findNamed(cards[i], "iconFinishCheck").visible, i === 2)
            verify(cards[i].Accessible.description.length > 0)
        }
        compare(cards[2].Accessible.description, "Solar gold on deep obsidian.")
        mouseClick(cards[2])
        compare(cards[2].clicks, 1)
    }

    function test_editorLimits_data() {
        return [
            { tag: "two", colors: ["#FFFFFF", "#BAE6FD"], canAdd: true, canRemove: false },
            { tag: "three", colors: ["#FFFFFF", "#BAE6FD", "#60A5FA"], canAdd: true, canRemove: true },
            { tag: "six", colors: ["#111111", "#222222", "#333333", "#444444", "#555555", "#666666"],
              canAdd: false, canRemove: true },
        ]
    }
    function test_editorLimits(data) {
        const editor = createTemporaryObject(editorComponent, this, { colors: data.colors })
        // The rows take their places when the editor is polished, before any frame shows them.
        waitForItemPolished(findNamed(editor, "colorRows"))
        const add = findNamed(editor, "addColorButton")
        compare(add.enabled, data.canAdd)
        compare(add.opacity, data.canAdd ? 1 : 0.4)
        const removes = findAllNamed(editor, "removeColorButton", [])
        compare(removes.length, data.colors.length)
        for (const remove of removes) {
            compare(remove.enabled, data.canRemove)
            compare(remove.opacity, data.canRemove ? 1 : 0.3)
        }
        mouseClick(add)
        mouseClick(removes[1])
        const expected = []
        if (data.canAdd)
            expected.push("add")
        if (data.canRemove)
            expected.push("remove:1")
        compare(editor.calls, expected)
    }

    function test_badHexShowsWhiteWellAndUpperCaseText() {
        const editor = createTemporaryObject(editorComponent, this, { colors: ["#38bdf8", "nonsense"] })
        const wells = findAllNamed(editor, "colorWell", [])
        const texts = findAllNamed(editor, "colorText", [])
        compare(texts.map((t) => t.text), ["#38BDF8", "NONSENSE"])
        compare(Theme.hexString(wells[0].color), "#38BDF8")
        compare(Theme.hexString(wells[1].color), "#FFFFFF")
        wells[1].picked(Theme.color("#123456"))
        compare(editor.calls, ["set:1:#123456"])
    }
}

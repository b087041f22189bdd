import QtQuick
import QtQuick.Controls
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Agents

// Keyboard focus shows where it is and acts on Space and Return; the kit's menus draw their symbols, dividers
// and the destructive item, and report each pick once.
Item {
    id: scene
    width: 500
    height: 400

    Component {
        id: rowComponent
        Row {
            spacing: 12
            x: 20
            y: 20
            property alias first: first
            property alias second: second
            property alias toggle: toggle
            StudioButton { id: first; text: "First" }
            StudioButton { id: second; text: "Second" }
            StudioSwitch { id: toggle }
        }
    }
    Component {
        id: moreComponent
        CardMoreButton {
            x: 20
            y: 20
            label: "More actions for Codex"
            items: [{ id: "copy", title: "Copy Setup Line", symbol: "doc.on.doc" },
                    { id: "disconnect", title: "Disconnect", symbol: "xmark.circle", destructive: true,
                      separatorBefore: true }]
        }
    }
    ToolTipLook { id: tipLook }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "FocusAndMenus"
        when: windowShown

        function ringOf(item) {
            for (let i = 0; i < item.children.length; ++i)
                if (item.children[i].objectName === "focusRing")
                    return item.children[i]
            return null
        }

        function test_theFocusRingShowsKeyboardFocusOnly() {
            const row = createTemporaryObject(rowComponent, scene)
            verify(ringOf(row.first) !== null)
            verify(!ringOf(row.first).visible)
            // A click gives no ring.
            row.first.forceActiveFocus(Qt.MouseFocusReason)
            verify(!ringOf(row.first).visible)
            // Tab does, and the ring moves with the focus.
            row.second.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => ringOf(row.second).visible)
            verify(!ringOf(row.first).visible)
            const ring = ringOf(row.second)
            verify(ring.border.width >= 2)
            verify(ring.width > row.second.width && ring.height > row.second.height)
        }

        function test_spaceAndReturnActOnTheFocusedControl_data() {
            return [{ tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return },
                    { tag: "enter", key: Qt.Key_Enter }]
        }
        function test_spaceAndReturnActOnTheFocusedControl(data) {
            const row = createTemporaryObject(rowComponent, scene)
            const clicks = createTemporaryObject(spyComponent, scene, { target: row.first, signalName: "clicked" })
            const flips = createTemporaryObject(spyComponent, scene, { target: row.toggle, signalName: "flipped" })
            row.first.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            compare(clicks.count, 1)
            row.toggle.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            compare(flips.count, 1)
            compare(flips.signalArguments[0][0], true)
        }

        function test_theCardMenuDrawsSymbolsADividerAndTheDestructiveItemInRed() {
            const more = createTemporaryObject(moreComponent, scene)
            const menu = findChild(more, "menu")
            more.clicked()
            tryVerify(() => menu.opened)
            compare(menu.count, 3)
            compare(menu.itemAt(0).text, "Copy Setup Line")
            compare(menu.itemAt(0).symbol, "doc.on.doc")
            verify(!menu.itemAt(0).destructive)
            // The divider before the destructive item has a visible line.
            const divider = menu.itemAt(1)
            compare(divider.contentItem.objectName, "divider")
            verify(divider.contentItem.height >= 1)
            verify(divider.contentItem.color.a > 0)
            const disconnect = menu.itemAt(2)
            verify(disconnect.destructive)
            compare(Qt.colorEqual(findChild(disconnect, "title").color, Theme.destructive), true)
            // The menu is opaque: nothing beneath reads through it.
            compare(menu.background.color.a, 1)
        }

        function test_helpTextsShowInTheKitsLook() {
            const row = createTemporaryObject(rowComponent, scene)
            row.first.ToolTip.show("Play a single glow (1.8 s)")
            const tip = row.first.ToolTip.toolTip
            tryVerify(() => tip.visible)
            compare(Qt.colorEqual(tip.background.color, Theme.menuFill), true)
            compare(tip.contentItem.text, "Play a single glow (1.8 s)")
            compare(tip.contentItem.textFormat, Text.PlainText)
            compare(tip.font.family, Theme.fontFamily)
            row.first.ToolTip.hide()
        }

        // The ⋮ button opens its menu from the keyboard; arrows walk the items over the divider, the item under
        // the keys wears the menu's highlight, Return picks it, Escape closes without a pick and gives the focus
        // back to the button.
        function test_theMenuWorksFromTheKeyboard() {
            const more = createTemporaryObject(moreComponent, scene)
            const spy = createTemporaryObject(spyComponent, scene, { target: more, signalName: "chosen" })
            const menu = findChild(more, "menu")
            more.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => ringOf(more) !== null && ringOf(more).visible)
            keyClick(Qt.Key_Space)
            tryVerify(() => menu.opened)
            keyClick(Qt.Key_Down)
            tryCompare(menu, "currentIndex", 0)
            verify(menu.itemAt(0).highlighted)
            compare(Qt.colorEqual(menu.itemAt(0).background.color, Theme.menuHighlight), true)
            keyClick(Qt.Key_Down)
            tryCompare(menu, "currentIndex", 2)
            verify(menu.itemAt(2).highlighted)
            verify(!menu.itemAt(0).highlighted)
            compare(Qt.colorEqual(menu.itemAt(0).background.color, "transparent"), true)
            keyClick(Qt.Key_Return)
            tryVerify(() => !menu.visible)
            tryCompare(spy, "count", 1)
            compare(spy.signalArguments[0][0], "disconnect")

            tryVerify(() => more.activeFocus)
            verify(ringOf(more).visible)
            keyClick(Qt.Key_Return)
            tryVerify(() => menu.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
            tryVerify(() => more.activeFocus)
            wait(0)
            compare(spy.count, 1)
        }

        function test_aPickIsReportedOnceAndClosesTheMenu() {
            const more = createTemporaryObject(moreComponent, scene)
            const spy = createTemporaryObject(spyComponent, scene, { target: more, signalName: "chosen" })
            const menu = findChild(more, "menu")
            more.clicked()
            tryVerify(() => menu.opened)
            // The items are made as the menu opens: click where the laid-out item is drawn.
            const item = menu.itemAt(2)
            tryVerify(() => item.y > 0 && item.width > 0 && item.height > 0)
            waitForRendering(menu.contentItem)
            mouseClick(item)
            // The pick is reported once the menu has closed.
            tryVerify(() => !menu.visible)
            tryCompare(spy, "count", 1)
            compare(spy.signalArguments[0][0], "disconnect")
            wait(0)
            compare(spy.count, 1)
        }
    }
}

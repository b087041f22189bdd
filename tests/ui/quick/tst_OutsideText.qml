import QtQuick
import QtTest
import VivadOzuv.Agents
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio
import VivadOzuv.Testing

// Texts that come from outside (a signal's agent name and event word, a phone's name) reach the screen as the
// plain characters they are: markup is never rendered, and their writing direction stays inside them.
TestCase {
    name: "OutsideText"
    width: 880
    height: 900
    when: windowShown
    visible: true

    Component {
        id: agentsComponent
        AgentsRoomBody { width: 680 }
    }
    Component {
        id: toastComponent
        ToastView { text: Store.toast }
    }
    Component {
        id: studioComponent
        Item {
            width: 880
            height: 620
            property alias frame: studioFrame
            property alias stack: stack
            StudioFrame { id: studioFrame; store: Store }
            RoomStack {
                id: stack
                width: parent.width
                height: parent.height
                frame: studioFrame
            }
        }
    }
    FontMetrics { id: metrics }

    function findChild(item, objectName) {
        if (!item)
            return null
        if (item.objectName === objectName)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findChild(item.children[i], objectName)
            if (found)
                return found
        }
        return null
    }
    // The Text item under `item` whose text holds `part`.
    function findText(item, part) {
        if (!item)
            return null
        if (item.textFormat !== undefined && typeof item.text === "string" && item.text.indexOf(part) >= 0)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findText(item.children[i], part)
            if (found)
                return found
        }
        return null
    }
    // Drawn as one line of its own font: markup would have made a heading of it.
    function verifyPlainLine(text, what) {
        verify(text !== null, what + " is on screen")
        compare(text.textFormat, Text.PlainText, what)
        metrics.font = text.font
        compare(text.lineCount, 1, what)
        verify(text.contentHeight < metrics.height * 1.5, what + ": " + text.contentHeight + " px high")
    }

    function test_aNameWithMarkupIsShownAsItsCharacters() {
        Fakes.openURL("vivadozuv://signal?agent=markup&name=%3Ch1%3EHUGE%20NAME%3C%2Fh1%3E")
        const room = createTemporaryObject(agentsComponent, this)
        waitForRendering(room)
        const card = findChild(room, "customCard_markup")
        verify(card !== null)
        verifyPlainLine(findText(card, "<h1>HUGE NAME</h1>"), "the card's name")
    }

    function test_anEventWordWithMarkupIsQuotedAsItsCharacters() {
        Fakes.openURL("vivadozuv://signal?agent=codex&event=%3Ch1%3EPWNED%3C%2Fh1%3E")
        const word = Store.toast.toLowerCase().indexOf("<h1>pwned</h1>")
        verify(word > 0, Store.toast)
        compare(Store.toast.charAt(word - 1), "\u2068")
        compare(Store.toast.charAt(word + "<h1>pwned</h1>".length), "\u2069")
        const toast = createTemporaryObject(toastComponent, this)
        waitForRendering(toast)
        const label = findText(toast, Store.toast.substr(word, 14))
        verifyPlainLine(label, "the toast")
    }

    function test_aPhoneNameKeepsItsDirectionToItself() {
        const studio = createTemporaryObject(studioComponent, this)
        studio.frame.switchRoom(Room.IPhone)
        const room = findChild(studio.stack, "iphoneRoom")
        Fakes.setDiscoveredPhones(["\u202E<b>Evil</b> phone"])
        room.refresh()
        const summary = findChild(room, "linkSummary")
        tryVerify(() => summary.text.indexOf("Evil") > 0)
        compare(summary.text, "Found on Wi-Fi: \u2068\u202E<b>Evil</b> phone\u2069")
        verifyPlainLine(summary, "the link summary")
        Fakes.setDiscoveredPhones([])
    }
}

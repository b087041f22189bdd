import QtQuick
import QtTest
import VivadOzuv.Store
import VivadOzuv.Kit
import VivadOzuv.Studio
import VivadOzuv.Testing

// The studio header's buttons and the window's keys.
TestCase {
    name: "StudioHeader"
    width: 880
    height: 620
    when: windowShown
    visible: true

    Component {
        id: headerComponent
        Item {
            width: 700
            height: 58
            property alias frame: studioFrame
            property alias header: header
            StudioFrame { id: studioFrame; store: Store }
            StudioHeader {
                id: header
                anchors.fill: parent
                frame: studioFrame
                isDemoHolding: Store.isDemoHolding
            }
        }
    }

    Component {
        id: rootComponent
        Loader { source: "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml" }
    }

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

    function test_headerWithoutSurfaces() {
        // A first run has no active surface: both buttons are off and dimmed, and the paths that still reach
        // the test say why instead of glowing.
        compare(Preferences.activeSurfaces.length, 0)
        const studio = createTemporaryObject(headerComponent, this)
        compare(findChild(studio.header, "roomTitle").text, "Surfaces")
        compare(findChild(studio.header, "roomSubtitle").text, "Where the vesk appears.")
        const test = findChild(studio.header, "testOnceButton")
        const hold = findChild(studio.header, "holdPreviewButton")
        verify(!test.enabled)
        verify(!hold.enabled)
        compare(test.opacity, 0.45)
        compare(hold.opacity, 0.45)
        compare(test.text, "Test Once")
        verify(test.help.startsWith("Play a single glow ("))
        const plays = Fakes.playCount()
        studio.frame.testOnce()
        compare(Fakes.playCount(), plays)
        compare(Store.toast, "Turn on at least one surface above.")
        compare(test.text, "Test Once")
        Fakes.advance(3.3)
        compare(Store.toast, "")
    }

    function test_holdPreviewButtonTexts() {
        const studio = createTemporaryObject(headerComponent, this)
        const button = findChild(studio.header, "holdPreviewButton")
        compare(button.text, "Hold Preview")
        compare(button.variant, ButtonVariant.Primary)
        compare(button.help, "Hold a steady glow for 15 seconds (Ctrl+D · Esc to stop)")
    }

    function test_keysAreInertDuringOnboarding() {
        compare(Preferences.hasCompletedOnboarding, false)
        const loader = createTemporaryObject(rootComponent, this)
        tryCompare(loader, "status", Loader.Ready)
        // The onboarding's welcome glow comes with the first frame.
        tryVerify(() => findChild(loader.item, "onboardingLoader").item.appeared)
        loader.item.forceActiveFocus()
        const plays = Fakes.playCount()
        keyClick(Qt.Key_D, Qt.ControlModifier)
        keyClick(Qt.Key_Escape)
        compare(Fakes.playCount(), plays)
        compare(Store.toast, "")
        compare(Store.isDemoHolding, false)
        compare(loader.item.frame.escapeEnabled, false)
    }
}

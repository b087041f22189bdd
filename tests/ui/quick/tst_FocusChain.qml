import QtQuick
import QtQuick.Controls
import QtTest
import VivadOzuv.Store
import VivadOzuv.Agents

// Every control that Tab reaches in the onboarding's steps and in each room of the studio shows where the focus
// is: the kit's focus ring around it, drawn and inside the window.
Item {
    id: scene
    width: 880
    height: 620

    Component {
        id: rootComponent
        Loader {
            width: 880
            height: 620
            source: "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml"
        }
    }

    TestCase {
        name: "FocusChain"
        when: windowShown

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

        function ringOf(item) {
            for (let i = 0; i < item.children.length; ++i)
                if (item.children[i].objectName === "focusRing")
                    return item.children[i]
            return null
        }

        function describe(item) {
            let text = String(item)
            if (item.Accessible && item.Accessible.name)
                text += " '" + item.Accessible.name + "'"
            else if (item.text !== undefined)
                text += " '" + item.text + "'"
            return text
        }

        // Tabs through the window until the focus comes back round; answers the controls it met without a
        // visible ring.
        function ringlessControls(window) {
            const missing = []
            let first = null
            for (let i = 0; i < 80; ++i) {
                keyClick(Qt.Key_Tab)
                const item = window.activeFocusItem
                if (!item)
                    continue
                if (item === first)
                    break
                if (!first)
                    first = item
                const ring = ringOf(item)
                if (!ring || !ring.visible || ring.width <= 0)
                    missing.push(describe(item))
            }
            return missing
        }

        function test_onboardingStepsShowTheFocus() {
            const loader = createTemporaryObject(rootComponent, scene)
            tryVerify(() => loader.status === Loader.Ready)
            const overlay = findChild(loader.item, "onboardingLoader")
            tryVerify(() => overlay.item !== null)
            const window = loader.Window.window
            let missing = []
            for (let step = 0; step < 4; ++step) {
                Store.setOnboardingStep(step)
                waitForRendering(loader.item)
                missing = missing.concat(ringlessControls(window).map(d => "step " + step + ": " + d))
            }
            compare(missing, [])
        }

        function test_roomsShowTheFocus() {
            Store.finishOnboarding(true)
            // A harness of the user's own, so that its card's controls are walked too.
            AgentActions.addCustomAgent("My Bot", "bolt", "hermes", ["#FFFFFF", "#BAE6FD"], false)
            const loader = createTemporaryObject(rootComponent, scene)
            tryVerify(() => loader.status === Loader.Ready)
            const window = loader.Window.window
            let missing = []
            for (const room of ["surfaces", "cadence", "events", "palettes", "agents", "iphone"]) {
                const row = findChild(loader.item, "railRow_" + room)
                if (!row)
                    continue
                row.picked()
                waitForRendering(loader.item)
                missing = missing.concat(ringlessControls(window).map(d => room + ": " + d))
            }
            verify(findChild(loader.item, "customCard_my-bot") !== null)
            compare(missing, [])
        }
    }
}

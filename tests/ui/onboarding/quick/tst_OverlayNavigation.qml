import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Onboarding

// The overlay inside the studio window over a first-run store: header, dots, the navigation bar, the dim, and the
// studio room it leaves behind.
Item {
    id: root
    width: 880
    height: 620

    Loader {
        id: studio
        anchors.fill: parent
        source: "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml"
    }

    TestCase {
        name: "OverlayNavigation"
        when: windowShown

        function find(name) { return findChild(studio.item, name) }
        function overlay() { return find("onboardingLoader").item.overlay }

        function init() {
            rig.setStoredStep(0)
            if (rig.completed()) rig.reopen()
            wait(0)
        }

        function test_header_and_buttons_follow_the_stored_step_data() {
            return [
                { tag: "below the welcome", step: -1, counter: "STEP 1 OF 4", title: "A quiet signal for deep work.", back: false, skip: true, main: "Get Started", hero: true },
                { tag: "welcome", step: 0, counter: "STEP 1 OF 4", title: "A quiet signal for deep work.", back: false, skip: true, main: "Get Started", hero: true },
                { tag: "surfaces", step: 1, counter: "STEP 2 OF 4", title: "Choose where the light appears.", back: true, skip: true, main: "Continue", hero: false },
                { tag: "agents", step: 2, counter: "STEP 3 OF 4", title: "Connect your coding agents.", back: true, skip: true, main: "Continue", hero: false },
                { tag: "cadence", step: 3, counter: "STEP 4 OF 4", title: "Choose your cadence.", back: true, skip: false, main: "Open Studio", hero: false },
                { tag: "beyond", step: 7, counter: "STEP 4 OF 4", title: "Choose your cadence.", back: true, skip: false, main: "Open Studio", hero: false },
            ]
        }
        function test_header_and_buttons_follow_the_stored_step(data) {
            rig.setStoredStep(data.step)
            compare(find("stepCounter").text, data.counter)
            compare(find("stepTitle").text, data.title)
            compare(find("backButton").visible, data.back)
            compare(find("skipButton").visible, data.skip)
            compare(find("mainButton").text, data.main)
            compare(find("welcomeHero").visible, data.hero)
            const current = Math.max(0, Math.min(3, data.step))
            for (let i = 0; i < 4; ++i)
                compare(find("stepDot" + i).Accessible.selected, i === current, "dot " + i)
        }

        // The card keeps one size and place through the four steps, in the default window and the smallest one
        // (its scene is the window less the menu bar).
        function test_card_keeps_its_size_from_step_to_step_data() {
            return [ { tag: "default window", height: 620 }, { tag: "smallest window", height: 555 } ]
        }
        function test_card_keeps_its_size_from_step_to_step(data) {
            root.height = data.height
            const card = find("onboardingCard")
            let seen = []
            for (let step = 0; step < 4; ++step) {
                rig.setStoredStep(step)
                waitForRendering(card)
                tryVerify(() => find("stepContent").item !== null)
                wait(250) // past any easing of a change
                seen.push({ height: card.height, y: card.y, dots: find("stepDots").mapToItem(root, 0, 0).y })
            }
            root.height = 620
            for (let i = 1; i < 4; ++i) {
                compare(seen[i].height, seen[0].height, "height of step " + (i + 1))
                compare(seen[i].y, seen[0].y, "place of step " + (i + 1))
                compare(seen[i].dots, seen[0].dots, "step dots of step " + (i + 1))
            }
            verify(seen[0].y >= 0 && seen[0].y + seen[0].height <= data.height, "inside the window")
        }

        function test_walk_forward_and_back_with_the_buttons_and_dots() {
            mouseClick(find("mainButton"))
            compare(rig.storedStep(), 1)
            verify(find("onboardingSurfaceCanvas") !== null, "the surfaces step shows the studio's canvas")
            mouseClick(find("stepDot3"))
            compare(rig.storedStep(), 3)
            verify(find("openAtLoginCard") !== null)
            mouseClick(find("backButton"))
            compare(rig.storedStep(), 2)
            mouseClick(find("stepDot0"))
            compare(rig.storedStep(), 0)
            compare(find("stepDot1").Accessible.name, "Step 2: Choose where the light appears.")
        }

        function test_return_presses_the_main_button() {
            keyClick(Qt.Key_Return)
            compare(rig.storedStep(), 1)
        }

        function test_clicks_on_the_dim_do_nothing() {
            const before = rig.storedStep()
            mouseClick(find("onboardingBackdrop"), 10, 10)
            mouseClick(find("onboardingBackdrop"), 40, 300)
            compare(rig.storedStep(), before)
            verify(!rig.completed())
            verify(find("onboardingLoader").item.visible)
        }

        function test_open_studio_without_tools_routes_to_agents() {
            rig.setStoredStep(3)
            mouseClick(find("mainButton"))
            verify(rig.completed())
            verify(rig.cadenceConfigured())
            compare(rig.storedStep(), 0)
            compare(studio.item.frame.room, Room.Agents)
            // It fades out, then lets go of the walk.
            tryCompare(find("onboardingLoader"), "item", null)
        }

        function test_skip_routes_to_surfaces_and_leaves_cadence_alone_data() {
            return [ { tag: "cadence not configured", configure: false }, { tag: "cadence configured", configure: true } ]
        }
        function test_skip_routes_to_surfaces_and_leaves_cadence_alone(data) {
            if (data.configure) find("onboardingLoader").item.overlay.chooseCadence(Cadence.Calm)
            rig.setStoredStep(2)
            studio.item.frame.switchRoom(Room.Events)
            const configured = rig.cadenceConfigured()
            mouseClick(find("skipButton"))
            verify(rig.completed())
            compare(rig.cadenceConfigured(), configured)
            compare(studio.item.frame.room, Room.Surfaces)
            // It fades out, then lets go of the walk.
            tryCompare(find("onboardingLoader"), "item", null)
            // Walking through setup again starts at the welcome.
            rig.reopen()
            tryVerify(() => find("onboardingLoader").item !== null)
            compare(find("stepCounter").text, "STEP 1 OF 4")
        }
    }
}

import QtQuick
import QtTest
import VivadOzuv.Store
import VivadOzuv.Onboarding

// The welcome step over a first-run store: the welcome glow when the overlay first shows, the hero and the three
// signal chips, and the pills.
Item {
    id: root
    width: 880
    height: 620

    Component {
        id: overlayView
        OnboardingOverlayView { anchors.fill: parent }
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "clicked" }
    }
    Component {
        id: bareHero
        WelcomeHero { iconSource: "" }
    }

    TestCase {
        name: "WelcomeStep"
        when: windowShown

        function open() {
            const view = createTemporaryObject(overlayView, root)
            verify(view !== null)
            return view
        }

        function test_welcome_glow_once_per_overlay_then_on_the_hero() {
            rig.setStoredStep(0)
            const before = rig.plays()
            const view = open()
            tryVerify(() => rig.plays() === before + 1, 5000, "the welcome glow plays when the overlay first shows")
            wait(50)
            view.overlay.appeared()
            compare(rig.plays(), before + 1, "but only once")
            const hero = findChild(view, "welcomeHero")
            compare(hero.Accessible.name, "Preview welcome glow")
            mouseClick(hero)
            compare(rig.plays(), before + 2)
            hero.Accessible.pressAction()
            compare(rig.plays(), before + 3)
        }

        function test_without_the_icon_the_hero_is_a_circle_and_still_plays() {
            const withIcon = open()
            verify(!findChild(findChild(withIcon, "welcomeHero"), "glassIconFallback").visible,
                   "the build carries the glass icon")
            const hero = createTemporaryObject(bareHero, root)
            verify(findChild(hero, "glassIconFallback").visible)
            const spy = createTemporaryObject(spyComponent, root, { target: hero })
            mouseClick(hero)
            compare(spy.count, 1)
        }

        function test_no_welcome_glow_mid_way_or_after_a_signal_url() {
            rig.setStoredStep(2)
            let before = rig.plays()
            let view = open()
            tryVerify(() => view.appeared)
            compare(rig.plays(), before)
            verify(!findChild(view, "welcomeHero").visible)
            view.destroy()

            rig.setStoredStep(0)
            rig.setLaunchedByURL(true)
            before = rig.plays()
            view = open()
            tryVerify(() => view.appeared)
            compare(rig.plays(), before)
            verify(findChild(view, "welcomeHero").visible)
            rig.setLaunchedByURL(false)
        }

        function test_chips_preview_each_event_data() {
            // Each chip plays its own event's glow: the first colour of that event's palette.
            return [ { tag: "done", colour: "#FFFFFF" }, { tag: "approval", colour: "#FFE600" },
                     { tag: "error", colour: "#C1121F" } ]
        }
        function test_chips_preview_each_event(data) {
            rig.setStoredStep(0)
            const view = open()
            const chip = findChild(view, "signalChip_" + data.tag)
            verify(chip !== null)
            compare(chip.Accessible.description, "Preview " + chip.Accessible.name + " glow")
            rig.clearToast()
            const before = rig.plays()
            mouseClick(chip)
            compare(rig.plays(), before + 1)
            compare(rig.lastPlayColor(), data.colour)
            compare(rig.toast(), "")
            chip.Accessible.pressAction()
            compare(rig.plays(), before + 2)
        }

        function test_pills_and_captions() {
            rig.setStoredStep(0)
            const view = open()
            const content = findChild(view, "stepContent").item
            for (const text of ["Click any signal to preview it live.", "About 30 seconds."]) {
                let found = false
                const walk = (item) => {
                    if (item.text === text) found = true
                    for (let i = 0; i < item.children.length; ++i) walk(item.children[i])
                }
                walk(content)
                verify(found, text)
            }
        }
    }
}

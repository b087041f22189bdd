import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Onboarding

// The cadence step over the real store: the compact cards, the Open at Login card against the login item's
// answers, and the explanation.
Item {
    id: root
    width: 880
    height: 620

    Component {
        id: overlayView
        OnboardingOverlayView { anchors.fill: parent }
    }

    TestCase {
        name: "CadenceStep"
        when: windowShown

        function open() {
            rig.setStoredStep(3)
            const view = createTemporaryObject(overlayView, root)
            verify(view !== null)
            return view
        }

        function test_cards_choose_the_cadence_data() {
            return [
                { tag: "lively", cadence: Cadence.Lively, blurb: "Every finish glows the instant it arrives, helpers included, with no cooldown." },
                { tag: "focusQuiet", cadence: Cadence.FocusQuiet, blurb: "Holds the latest signal while a call or presentation owns the screen, then shows it." },
                { tag: "calm", cadence: Cadence.Calm, blurb: "One glow, then a short beat. Helpers and repeated finishes stay silent." },
            ]
        }
        function test_cards_choose_the_cadence(data) {
            const view = open()
            const card = findChild(view, "cadenceCard_" + data.tag)
            verify(card !== null)
            verify(card.compact)
            mouseClick(card)
            compare(Preferences.cadence, data.cadence)
            verify(rig.cadenceConfigured())
            verify(card.isSelected)
            tryCompare(findChild(view, "cadenceBlurb"), "text", data.blurb)
        }

        function test_the_switch_shows_the_login_item_as_it_is_on_appearance() {
            rig.setLoginStatus("enabled") // registered in the desktop's settings
            const view = open()
            verify(findChild(view, "openAtLoginSwitch").checked)
            compare(findChild(view, "loginStatus").text, "Vivad Ozuv starts when you log in.")
            mouseClick(findChild(view, "openAtLoginSwitch"))
            compare(rig.unregisters(), 1)
            verify(!findChild(view, "openAtLoginSwitch").checked)
            compare(findChild(view, "loginStatus").text, "Starts quietly in the background after you sign in.")
        }

        function test_a_registration_that_needs_approval_springs_back() {
            rig.setLoginStatus("notRegistered")
            rig.registrationLeaves("requiresApproval")
            const view = open()
            const toggle = findChild(view, "openAtLoginSwitch")
            compare(toggle.Accessible.name, "Open at Login")
            const opened = rig.loginSettingsOpened()
            toggle.Accessible.pressAction()
            verify(!toggle.checked)
            compare(rig.loginSettingsOpened(), opened + 1)
            compare(rig.toast(), "Approve Vivad Ozuv in your desktop's Autostart (Startup Applications) settings.")
            rig.registrationLeaves("enabled")
            mouseClick(toggle)
            verify(toggle.checked)
        }
    }
}

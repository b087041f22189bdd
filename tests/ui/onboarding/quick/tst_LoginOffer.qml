import QtQuick
import QtTest
import VivadOzuv.Store
import VivadOzuv.Onboarding

// The login offer inside the studio window: raised by the first live signal of a set-up user, answered by its two
// buttons or Return, and nothing behind it reachable.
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
        name: "LoginOffer"
        when: windowShown

        function offer() { return findChild(studio.item, "loginVictoryOverlay") }

        function raise(agent) {
            if (!rig.completed()) rig.finishOnboarding()
            rig.liveSignal(agent)
            rig.advance(0.85)
            verify(!Store.showLoginVictoryNudge)
            rig.advance(1)
            verify(Store.showLoginVictoryNudge)
            tryCompare(offer(), "opacity", 1)
        }

        function test_a_refused_registration_keeps_the_offer_for_later() {
            raise("codex")
            compare(findChild(offer(), "openAtLoginButton").text, "Open at Login")
            rig.registrationFails("no")
            mouseClick(findChild(offer(), "openAtLoginButton"))
            verify(!Store.showLoginVictoryNudge)
            verify(!rig.offerRecorded())
            tryCompare(offer(), "visible", false)
            rig.registrationFails("")
        }
    }
}

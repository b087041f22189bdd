import QtQuick
import QtTest
import VivadOzuv.Store
import VivadOzuv.Onboarding

// Return answers the login offer with "Open at Login"; the dim around its card does nothing.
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
        name: "LoginOfferReturn"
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

        function test_return_answers_open_at_login_and_the_dim_does_nothing() {
            raise("codex")
            mouseClick(findChild(offer(), "loginOfferBackdrop"), 10, 10)
            mouseClick(findChild(offer(), "loginOfferBackdrop"), 200, 600)
            verify(Store.showLoginVictoryNudge)
            const registers = rig.registers()
            keyClick(Qt.Key_Return)
            compare(rig.registers(), registers + 1)
            verify(!Store.showLoginVictoryNudge)
            verify(Store.launchAtLoginEnabled)
            verify(rig.offerRecorded())
            rig.liveSignal("gemini")
            rig.advance(2)
            verify(!Store.showLoginVictoryNudge, "an offer answered is not made again")
        }
    }
}

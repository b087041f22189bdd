import QtQuick
import QtTest
import VivadOzuv.Store
import VivadOzuv.Onboarding

// "Not now" on the login offer while the application already is a login item: the switch shows it on, and the
// offer counts as made.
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
        name: "LoginOfferNotNow"
        when: windowShown

        function test_not_now() {
            rig.finishOnboarding()
            rig.liveSignal("codex")
            rig.advance(2)
            verify(Store.showLoginVictoryNudge)
            const offer = findChild(studio.item, "loginVictoryOverlay")
            tryCompare(offer, "opacity", 1)
            rig.setLoginStatus("enabled") // meanwhile made a login item elsewhere
            findChild(offer, "notNowButton").Accessible.pressAction()
            verify(!Store.showLoginVictoryNudge)
            compare(rig.registers() + rig.unregisters(), 0)
            verify(Store.launchAtLoginEnabled)
            verify(rig.offerRecorded())
            tryCompare(offer, "visible", false)
        }
    }
}

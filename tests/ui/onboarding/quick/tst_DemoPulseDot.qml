import QtQuick
import QtTest
import VivadOzuv.Kit
import VivadOzuv.Onboarding

// The demo's pulsing dot: it breathes while active, settles when not, and stays still under reduced motion.
Item {
    id: root
    width: 100
    height: 100

    Component {
        id: dotComponent
        DemoPulseDot {}
    }

    TestCase {
        name: "DemoPulseDot"
        when: windowShown

        function cleanup() {
            rig.setEnvironment("VIVAD_OZUV_REDUCE_MOTION", "")
            Motion.refresh()
        }

        function test_breathes_while_active_and_settles() {
            rig.setEnvironment("VIVAD_OZUV_REDUCE_MOTION", "0")
            Motion.refresh()
            const dot = createTemporaryObject(dotComponent, root, { active: false })
            compare(dot.phase, 0)
            verify(Qt.colorEqual(dot.tint, Theme.brandSky))
            dot.active = true
            verify(Qt.colorEqual(dot.tint, Theme.brandAmber))
            tryVerify(() => dot.phase > 0.2, 5000, "swells")
            dot.active = false
            tryCompare(dot, "phase", 0)
            verify(Qt.colorEqual(dot.tint, Theme.brandSky))
        }

        function test_still_under_reduced_motion() {
            rig.setEnvironment("VIVAD_OZUV_REDUCE_MOTION", "1")
            Motion.refresh()
            const dot = createTemporaryObject(dotComponent, root, { active: true })
            verify(dot.reduceMotion)
            verify(Qt.colorEqual(dot.tint, Theme.brandAmber))
            wait(300)
            compare(dot.phase, 0)
            compare(findChild(dot, "pulseDisc").parent.scale, 1)
        }

        // Reduced motion is read as it changes: a dot that is breathing stops when the wish comes.
        function test_reducedMotionIsReadLive() {
            rig.setEnvironment("VIVAD_OZUV_REDUCE_MOTION", "0")
            Motion.refresh()
            const dot = createTemporaryObject(dotComponent, root, { active: true })
            tryVerify(() => dot.phase > 0.2, 5000, "swells")
            rig.setEnvironment("VIVAD_OZUV_REDUCE_MOTION", "1")
            Motion.refresh()
            verify(dot.reduceMotion)
            tryCompare(dot, "phase", 0)
        }
    }
}

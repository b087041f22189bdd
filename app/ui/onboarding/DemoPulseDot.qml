import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Onboarding

// A 7 pt dot that breathes (swells to 1.3 with a wide glow and settles, over and over) while the demo it stands
// for is playing: amber while active, sky blue at rest. Under reduced motion it never breathes.
Item {
    id: dot
    property bool active: false
    // The breathing phase, 0 at rest and 1 swollen.
    property real phase: 0
    readonly property bool reduceMotion: Motion.reduced
    readonly property bool breathing: active && !reduceMotion && visible
    readonly property color tint: active ? Theme.brandAmber : Theme.brandSky

    implicitWidth: Theme.pulseDotSize
    implicitHeight: Theme.pulseDotSize
    Accessible.ignored: true

    onBreathingChanged: restart()
    Component.onCompleted: restart()

    function restart() {
        pulse.stop()
        settle.stop()
        if (breathing) {
            phase = 0
            pulse.start()
        } else {
            settle.start()
        }
    }

    SequentialAnimation {
        id: pulse
        loops: Animation.Infinite
        NumberAnimation { target: dot; property: "phase"; from: 0; to: 1; duration: 1150; easing.type: Easing.InOutQuad }
        NumberAnimation { target: dot; property: "phase"; from: 1; to: 0; duration: 1150; easing.type: Easing.InOutQuad }
    }
    NumberAnimation { id: settle; target: dot; property: "phase"; to: 0; duration: 180; easing.type: Easing.OutQuad }

    Item {
        anchors.centerIn: parent
        width: Theme.pulseDotSize
        height: Theme.pulseDotSize
        scale: 1 + 0.3 * dot.phase

        // The glow, drawn from an image made on the processor: a blur effect would build and compile its shader on
        // every open of the studio, whose header shows this dot.
        BlurredShape {
            objectName: "pulseGlow"
            anchors.fill: disc
            cornerRadius: width / 2
            color: Theme.withOpacity(dot.tint, dot.active ? 0.95 : 0.35)
            radius: 1.5 + 5 * dot.phase
            samples: 17
        }
        Rectangle {
            id: disc
            objectName: "pulseDisc"
            anchors.fill: parent
            radius: width / 2
            color: dot.tint
            border.color: Theme.whiteAt(0.4)
            border.width: 0.4
        }
    }
}

import QtQuick
import Qt5Compat.GraphicalEffects
import VivadOzuv.Kit

// The halo of a lit zone: two soft glows of `accent` around `source`. Place it just behind the zone with the zone's
// geometry; the zone itself grows to 1.02 while active (bind its scale to `zoneScale`).
Item {
    id: glow
    required property Item source
    property bool active: false
    property color accent: Theme.brandSky
    readonly property real zoneScale: active ? 1.02 : 1
    scale: zoneScale
    Accessible.ignored: true

    Behavior on scale { NumberAnimation { duration: Theme.springDuration; easing.type: Easing.OutBack; easing.overshoot: 0.6 } }

    DropShadow {
        anchors.fill: parent
        source: glow.source
        color: Theme.withOpacity(glow.accent, glow.active ? 0.3 : 0)
        radius: glow.active ? 22 : 0
        // Nothing to draw at rest: no effect pass while the zone is dark.
        visible: radius > 0
        samples: 45
        transparentBorder: true
        Behavior on radius { NumberAnimation { duration: Theme.springDuration; easing.type: Easing.OutCubic } }
    }
    DropShadow {
        anchors.fill: parent
        source: glow.source
        color: Theme.withOpacity(glow.accent, glow.active ? 0.8 : 0)
        radius: glow.active ? 10 : 0
        visible: radius > 0
        samples: 21
        transparentBorder: true
        Behavior on radius { NumberAnimation { duration: Theme.springDuration; easing.type: Easing.OutCubic } }
    }
}

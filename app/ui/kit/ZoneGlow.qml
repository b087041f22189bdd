import QtQuick
import VivadOzuv.Kit

// The halo of a lit zone: two soft glows of `accent` around the zone's shape, described by the shape properties
// below, each with a copy of `source` over it, as the halo has always been drawn. Place it just behind the zone
// with the zone's geometry; the zone itself grows to 1.02 while active (bind its scale to `zoneScale`).
Item {
    id: glow
    required property Item source
    property bool active: false
    property color accent: Theme.brandSky
    // The zone's shape, as BlurredShape takes it.
    property real cornerRadius: 0
    property bool notch: false
    property var fill: []
    property var outline: []
    property real lineWidth: 0
    property bool verticalFill: false
    readonly property real zoneScale: active ? 1.02 : 1
    scale: zoneScale
    Accessible.ignored: true

    Behavior on scale { NumberAnimation { duration: Theme.springDuration; easing.type: Easing.OutBack; easing.overshoot: 0.6 } }

    BlurredShape {
        id: wide
        anchors.fill: parent
        cornerRadius: glow.cornerRadius
        notch: glow.notch
        fill: glow.fill
        outline: glow.outline
        lineWidth: glow.lineWidth
        verticalFill: glow.verticalFill
        color: Theme.withOpacity(glow.accent, glow.active ? 0.3 : 0)
        radius: glow.active ? 22 : 0
        // Nothing to draw at rest.
        visible: radius > 0
        samples: 45
        Behavior on radius { NumberAnimation { duration: Theme.springDuration; easing.type: Easing.OutCubic } }
    }
    ShaderEffectSource {
        anchors.fill: parent
        visible: wide.visible
        sourceItem: glow.source
    }
    BlurredShape {
        id: tight
        anchors.fill: parent
        cornerRadius: glow.cornerRadius
        notch: glow.notch
        fill: glow.fill
        outline: glow.outline
        lineWidth: glow.lineWidth
        verticalFill: glow.verticalFill
        color: Theme.withOpacity(glow.accent, glow.active ? 0.8 : 0)
        radius: glow.active ? 10 : 0
        visible: radius > 0
        samples: 21
        Behavior on radius { NumberAnimation { duration: Theme.springDuration; easing.type: Easing.OutCubic } }
    }
    ShaderEffectSource {
        anchors.fill: parent
        visible: tight.visible
        sourceItem: glow.source
    }
}

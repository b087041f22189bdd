pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// The active-window zone: a small window with a title bar (minimise, maximise and close at its right end, as
// Linux desktops draw them), text bars and a status footer, brighter and outlined in the accent when on.
ZoneButton {
    id: zone
    required property var accentStops
    required property color firstAccent
    surface: Surface.Window

    // The panel's shape for its glow and shadow: the wash and, when on, the accent outline.
    readonly property var panelFill: [Theme.whiteAt(zone.isOn ? 0.11 : 0.055), Theme.whiteAt(0.018)]
    readonly property var panelOutline: zone.isOn ? zone.accentStops : []
    ZoneGlow {
        anchors.fill: parent
        source: panel
        cornerRadius: 7
        fill: zone.panelFill
        outline: zone.panelOutline
        lineWidth: 1.2
        active: zone.isOn
        accent: zone.firstAccent
    }
    BlurredShape {
        anchors.fill: panel
        cornerRadius: 7
        fill: zone.panelFill
        outline: zone.panelOutline
        lineWidth: 1.2
        color: Theme.withOpacity(Theme.black, 0.25)
        radius: 8
        samples: 17
        verticalOffset: 4
    }
    // The panel once more over its shadow, as it has always been drawn.
    ShaderEffectSource {
        anchors.fill: panel
        sourceItem: panel
    }
    Item {
        id: panel
        anchors.fill: parent
        scale: zone.isOn ? 1.02 : 1
        Behavior on scale { NumberAnimation { duration: Theme.springDuration; easing.type: Easing.OutCubic } }

        GradientCapsule {
            anchors.fill: parent
            radius: 7
            stops: [{ position: 0, color: Theme.whiteAt(zone.isOn ? 0.11 : 0.055) },
                    { position: 1, color: Theme.whiteAt(0.018) }]
        }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 8
            spacing: 6
            Item {
                objectName: "windowButtons"
                Layout.fillWidth: true
                Layout.preferredHeight: 4
                Row {
                    anchors.right: parent.right
                    spacing: 3.5
                    // Minimise: a bar along the bottom.
                    Item {
                        width: 4
                        height: 4
                        Rectangle { y: 3; width: 4; height: 1; color: Theme.whiteAt(zone.isOn ? 0.5 : 0.32) }
                    }
                    // Maximise: an outlined square (smoothed: unsmoothed, the processor's painter loses a
                    // hairline side of a square this small at a fractional place).
                    Rectangle {
                        width: 4
                        height: 4
                        antialiasing: true
                        color: Theme.whiteAt(0)
                        border.width: Theme.borderWidth
                        border.color: Theme.whiteAt(zone.isOn ? 0.5 : 0.32)
                    }
                    // Close: a cross.
                    Item {
                        width: 4
                        height: 4
                        Repeater {
                            model: [45, -45]
                            Rectangle {
                                required property real modelData
                                anchors.centerIn: parent
                                width: 5
                                height: 0.9
                                rotation: modelData
                                antialiasing: true
                                color: Theme.whiteAt(zone.isOn ? 0.5 : 0.32)
                            }
                        }
                    }
                }
            }
            Repeater {
                model: [[0.46, 2.4, 0.3, 0.14], [0.68, 2, 0.18, 0.08], [0.55, 2, 0.13, 0.06]]
                Rectangle {
                    required property var modelData
                    Layout.preferredWidth: modelData[0] * zone.width
                    Layout.preferredHeight: modelData[1]
                    radius: 1.5
                    color: Theme.whiteAt(zone.isOn ? modelData[2] : modelData[3])
                }
            }
            Item { Layout.fillHeight: true }
            Row {
                spacing: 3
                Rectangle {
                    width: 3.2
                    height: 3.2
                    radius: 1.6
                    color: zone.isOn ? Theme.brandGreen : Theme.whiteAt(0.22)
                    anchors.verticalCenter: parent.verticalCenter
                }
                Rectangle {
                    width: 22
                    height: 1.8
                    radius: 1
                    color: Theme.whiteAt(zone.isOn ? 0.22 : 0.08)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        GradientRing {
            anchors.fill: parent
            visible: zone.isOn
            radius: 7
            lineWidth: 1.2
            colorStops: zone.accentStops
        }
        InsideStroke {
            anchors.fill: parent
            visible: !zone.isOn
            radius: 7
            lineWidth: Theme.borderWidth
            topColor: Theme.whiteAt(zone.isHovered ? 0.28 : 0.1)
        }
    }
}

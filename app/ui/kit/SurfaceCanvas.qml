pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VivadOzuv.Kit

// The card on which the user chooses where glows appear: the device picture with its four zones, the status line,
// the surface chips and, in the full variant, the settings row and the notes. It keeps no copy of the active
// surfaces: every look follows `activeSurfaces` as the caller (the store) publishes it, and every click only emits
// toggleSurface(surface).
ColumnLayout {
    id: canvas
    property bool compact: false
    // Raw names of the active surfaces.
    required property var activeSurfaces
    // The selected palette's colour strings.
    required property var accentHexes
    required property bool hasNotchedDisplay
    required property int screenCount
    required property int displayTarget     // a Display value
    required property bool hapticsEnabled
    required property bool hapticsAvailable
    // The store's summary of the active surfaces.
    required property string summary

    signal toggleSurface(int surface) // a Surface
    signal displayTargetSelected(int target)
    signal hapticsToggled(bool enabled)

    readonly property alias canvasState: hoverState
    readonly property var accentStops: Kit.accentStops(accentHexes)
    readonly property color firstAccent: Kit.firstAccent(accentHexes)
    readonly property bool pointerOn: Kit.isActive(Surface.Pointer, activeSurfaces)
    readonly property canvasNoteFlags notes: Kit.canvasNotes(compact, hasNotchedDisplay, activeSurfaces,
                                                             hoverState.reduceMotionNote)

    spacing: Theme.space8

    SurfaceCanvasState {
        id: hoverState
        // Read again whenever the notes are drawn (the environment switch is read live).
        property bool reduceMotionNote: prefersReducedMotionNow()
    }
    // Switching the pointer surface on shimmers its ribbon; the value at the first appearance does not.
    onPointerOnChanged: hoverState.pointerSurfaceChanged(pointerOn)
    onVisibleChanged: if (!visible) hoverState.disappeared()
    Component.onDestruction: hoverState.disappeared()

    GlassCard {
        padding: 0
        radius: Theme.cardRadius
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight

        ColumnLayout {
            width: parent.width
            spacing: 0

            LaptopPictureView {
                objectName: "picture"
                Layout.fillWidth: true
                Layout.preferredHeight: canvas.compact ? Theme.compactPictureHeight : Theme.pictureHeight
                Layout.leftMargin: Theme.space18
                Layout.rightMargin: Theme.space18
                Layout.topMargin: Theme.space12
                Layout.bottomMargin: Theme.space8
                activeSurfaces: canvas.activeSurfaces
                accentStops: canvas.accentStops
                firstAccent: canvas.firstAccent
                hasNotchedDisplay: canvas.hasNotchedDisplay
                canvasState: hoverState
                onToggleSurface: (surface) => canvas.toggleSurface(surface)
                ToolTip.visible: pictureHover.hovered
                ToolTip.delay: 600
                ToolTip.text: Kit.pictureHelp(hoverState.hasHovered, hoverState.hovered)
                HoverHandler { id: pictureHover }
            }
            CanvasStatusLine {
                objectName: "statusLine"
                Layout.fillWidth: true
                Layout.leftMargin: Theme.space16
                Layout.rightMargin: Theme.space16
                Layout.bottomMargin: Theme.space10
                hasHovered: hoverState.hasHovered
                hovered: hoverState.hovered
                activeSurfaces: canvas.activeSurfaces
                firstAccent: canvas.firstAccent
            }
            Hairline { }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: Theme.space16
                Layout.rightMargin: Theme.space16
                Layout.topMargin: Theme.space12
                Layout.bottomMargin: Theme.space12
                spacing: Theme.space8
                Item { Layout.fillWidth: true }
                // The chips are rebuilt on every toggle (the notch chip comes and goes with the notch): a
                // positioner holds them, since a layout keeps reading a Repeater's items after they are gone.
                Row {
                    spacing: Theme.space8
                    Repeater {
                        model: Kit.shownChips(canvas.hasNotchedDisplay, canvas.activeSurfaces)
                        SurfaceChip {
                            required property int modelData
                            objectName: "chip-" + Kit.surfaceKey(modelData)
                            surface: modelData
                            isOn: Kit.isActive(modelData, canvas.activeSurfaces)
                            compact: canvas.compact
                            helpOverride: Kit.surfaceName(modelData) + ": " + Kit.surfaceDescription(modelData)
                            onClicked: canvas.toggleSurface(modelData)
                            onHoveredChanged: hoverState.chipHoverChanged(hovered, modelData)
                        }
                    }
                }
                Item { Layout.fillWidth: true }
            }
            Hairline { visible: !canvas.compact }
            CanvasSettingsRow {
                objectName: "settingsRow"
                visible: !canvas.compact
                Layout.fillWidth: true
                Layout.margins: Theme.space18
                activeSurfaces: canvas.activeSurfaces
                summary: canvas.summary
                screenCount: canvas.screenCount
                displayTarget: canvas.displayTarget
                hapticsEnabled: canvas.hapticsEnabled
                hapticsAvailable: canvas.hapticsAvailable
                onDisplayTargetSelected: (target) => canvas.displayTargetSelected(target)
                onHapticsToggled: (enabled) => canvas.hapticsToggled(enabled)
            }
        }
    }
    CanvasNotes {
        objectName: "notes"
        visible: !canvas.compact
        Layout.fillWidth: true
        Layout.leftMargin: Theme.space4
        Layout.rightMargin: Theme.space4
        showNoNotch: canvas.notes.noNotch
        showReducedMotion: canvas.notes.reducedMotion
    }
}

import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Studio

// Where the user picks the glow surfaces on the picture of the screen, with the setup checklist above it while
// setup is unfinished.
ColumnLayout {
    id: room
    required property StudioFrame frame
    spacing: 14

    SurfaceCanvas {
        objectName: "surfaceCanvas"
        Layout.fillWidth: true
        compact: false
        activeSurfaces: Preferences.activeSurfaces
        accentHexes: room.frame.accentHexes
        hasNotchedDisplay: Store.hasNotchedDisplay
        screenCount: Store.screenCount
        displayTarget: Preferences.displayTarget
        hapticsEnabled: Preferences.hapticsEnabled
        summary: room.frame.surfaceSummary
        onToggleSurface: surface => Store.setSurfaceOnCanvas(surface)
        onDisplayTargetSelected: target => Store.setDisplayTarget(target)
        onHapticsToggled: enabled => Store.setHapticsEnabled(enabled)
    }

    Text {
        Layout.fillWidth: true
        text: qsTr("Click any zone on the Mac or a chip below to toggle it. Each surface previews live on this Mac.")
        font: Theme.caption9
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }
}

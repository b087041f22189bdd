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
    spacing: Theme.space14

    SetupChecklistCard {
        objectName: "setupChecklist"
        Layout.fillWidth: true
        visible: opacity > 0
        opacity: Store.shouldShowSetupChecklist ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
        hasActiveSurfaces: Preferences.activeSurfaces.length > 0
        surfaceSummary: Store.surfaceSummary
        connectedCount: Store.connectedAgentCount
        cadenceConfigured: Preferences.hasConfiguredCadence
        cadence: Preferences.cadence
        hasTestedGlow: Preferences.hasTestedGlow
        lastSignalOutcome: RoomActions.lastSignalOutcome
        onOpenRoom: (target) => room.frame.switchRoom(target)
        onTestGlow: room.frame.testOnce()
        onToastRequested: (text) => RoomActions.showToast(text)
        onSetupGuideRequested: RoomActions.openSetupGuide()
        onDismissRequested: RoomActions.dismissSetupChecklist()
    }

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
        hapticsAvailable: Store.hapticsAvailable
        summary: room.frame.surfaceSummary
        onToggleSurface: surface => room.frame.toggleSurface(surface)
        onDisplayTargetSelected: target => room.frame.selectDisplayTarget(target)
        onHapticsToggled: enabled => room.frame.setHapticsEnabled(enabled)
    }

    Text {
        Layout.fillWidth: true
        text: qsTr("Click any zone in the picture or a chip below to toggle it. Each surface previews live on this screen.")
        font: Theme.caption9
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }
}

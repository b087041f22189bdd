import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Onboarding
import VivadOzuv.Store
import VivadOzuv.Studio

// The studio window's content: backdrop, the rail beside the current room under its header, the window's keys,
// and the store's toast over everything, popups included.
Item {
    id: root
    implicitWidth: Theme.windowWidth
    implicitHeight: Theme.windowHeight

    readonly property alias frame: studioFrame
    // A window may let the rooms not on screen build in the background once its room is drawn; see RoomStack.
    property bool preloadRooms: false
    readonly property bool onboardingComplete: studioFrame.onboardingComplete

    StudioFrame {
        id: studioFrame
        store: Store
        active: root.visible
    }

    StudioBackdrop { anchors.fill: parent }

    RowLayout {
        id: mainRow
        objectName: "studioMainRow"
        // Under the onboarding overlay or the login offer the studio is only a picture (drawn by `coveredStudio`
        // below): the row itself is hidden, so that assistive technologies see it as not showing and neither Tab
        // nor a click reaches its controls; it comes back as the cover goes.
        readonly property bool covered: !root.onboardingComplete || Store.showLoginVictoryNudge
        anchors.fill: parent
        spacing: 0
        visible: !covered
        enabled: !covered

        StudioRail {
            Layout.preferredWidth: Theme.railWidth
            Layout.maximumWidth: Theme.railWidth
            Layout.fillWidth: false
            Layout.fillHeight: true
            frame: studioFrame
        }
        Hairline { vertical: true; Layout.fillHeight: true }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            StudioHeader {
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.headerHeight
                Layout.leftMargin: Theme.pageMargin
                Layout.rightMargin: Theme.pageMargin
                frame: studioFrame
                isDemoHolding: Store.isDemoHolding
            }
            Hairline { Layout.fillWidth: true }
            GlowNotice {
                objectName: "glowNotice"
                Layout.fillWidth: true
                visible: text !== ""
                text: Store.glowUnavailableNotice
            }
            RoomStack {
                Layout.fillWidth: true
                preloadRooms: root.preloadRooms
                Layout.fillHeight: true
                frame: studioFrame
            }
        }
    }

    // The covered studio as it looks, drawn from the hidden row and kept up to date with it.
    ShaderEffectSource {
        objectName: "coveredStudio"
        anchors.fill: mainRow
        sourceItem: mainRow.covered ? mainRow : null
        visible: mainRow.covered
        live: true
        Accessible.ignored: true
    }

    // Every help text in the studio's look, as plain text: its texts carry agent names from outside.
    ToolTipLook {}
    // One Escape: it stops the demo hold before it dismisses a held glow.
    Shortcut {
        sequence: "Escape"
        enabled: studioFrame.escapeEnabled
        onActivated: studioFrame.escapeShortcut()
    }
    Shortcut {
        sequence: "Ctrl+D"
        enabled: root.onboardingComplete && !Store.showLoginVictoryNudge
        onActivated: studioFrame.holdPreviewShortcut()
    }

    // The first-run walk, over everything but the toast, until it is finished or skipped.
    Loader {
        id: onboarding
        objectName: "onboardingLoader"
        anchors.fill: parent
        // Finishing fades the walk out before it is let go; it takes no input while it fades.
        active: !root.onboardingComplete || opacity > 0
        visible: active
        enabled: !root.onboardingComplete
        opacity: root.onboardingComplete ? 0 : 1
        Behavior on opacity {
            enabled: !Motion.reduced
            NumberAnimation { duration: Theme.springDuration; easing.type: Easing.InOutQuad }
        }
        sourceComponent: OnboardingOverlayView {
            surfaceCanvas: Component {
                SurfaceCanvas {
                    objectName: "onboardingSurfaceCanvas"
                    compact: true
                    activeSurfaces: Preferences.activeSurfaces
                    accentHexes: studioFrame.accentHexes
                    hasNotchedDisplay: Store.hasNotchedDisplay
                    screenCount: Store.screenCount
                    displayTarget: Preferences.displayTarget
                    hapticsEnabled: Preferences.hapticsEnabled
                    hapticsAvailable: Store.hapticsAvailable
                    summary: studioFrame.surfaceSummary
                    onToggleSurface: surface => studioFrame.toggleSurface(surface)
                    onDisplayTargetSelected: target => studioFrame.selectDisplayTarget(target)
                    onHapticsToggled: enabled => studioFrame.setHapticsEnabled(enabled)
                }
            }
            onRouteRequested: (room) => studioFrame.switchRoom(room)
        }
    }

    // The offer to open at login after the first live signal, over everything but the toast. Made only while it
    // shows or fades: its card's shadows build and compile their shaders as they are made.
    Loader {
        objectName: "loginVictoryOverlay"
        anchors.fill: parent
        active: Store.showLoginVictoryNudge || opacity > 0
        visible: opacity > 0
        opacity: Store.showLoginVictoryNudge ? 1 : 0
        enabled: Store.showLoginVictoryNudge
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        sourceComponent: LoginVictoryOverlay {}
    }

    // In the popups' layer, above them all: no help text, popover or menu ever covers what the toast says (it takes
    // no input, so the layer still passes every click on).
    ToastView {
        objectName: "toast"
        // (Asked of the root, whose overlay follows it into its window.)
        parent: root.Overlay.overlay
        z: Theme.toastLayer
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        anchors.top: parent ? parent.top : undefined
        anchors.topMargin: root.onboardingComplete ? 62 : 16
        text: Store.toast
        visible: root.visible && opacity > 0
        opacity: Store.toast !== "" ? 1 : 0
        Behavior on opacity {
            enabled: !Motion.reduced
            NumberAnimation { duration: Theme.toastDuration; easing.type: Easing.OutQuad }
        }
        // It slides down into place as it appears.
        transform: Translate {
            y: Store.toast !== "" ? 0 : -10
            Behavior on y {
                enabled: !Motion.reduced
                NumberAnimation { duration: Theme.toastDuration; easing.type: Easing.OutQuad }
            }
        }
    }
}

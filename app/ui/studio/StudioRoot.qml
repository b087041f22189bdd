import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Onboarding
import VivadOzuv.Store
import VivadOzuv.Studio

// The studio window's content: backdrop, the rail beside the current room under its header, the window's keys,
// and the store's toast over everything.
Item {
    id: root
    implicitWidth: 880
    implicitHeight: 620

    readonly property alias frame: studioFrame
    readonly property bool onboardingComplete: studioFrame.onboardingComplete

    StudioFrame {
        id: studioFrame
        store: Store
        active: root.visible
    }

    StudioBackdrop { anchors.fill: parent }

    RowLayout {
        id: mainRow
        anchors.fill: parent
        spacing: 0
        // Inert under the onboarding overlay and the login offer.
        enabled: root.onboardingComplete && !Store.showLoginVictoryNudge
        Accessible.ignored: !enabled

        StudioRail {
            Layout.preferredWidth: 198
            Layout.maximumWidth: 198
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
                Layout.preferredHeight: 58
                Layout.leftMargin: 26
                Layout.rightMargin: 26
                frame: studioFrame
                isDemoHolding: Store.isDemoHolding
            }
            Hairline { Layout.fillWidth: true }
            RoomStack {
                Layout.fillWidth: true
                Layout.fillHeight: true
                frame: studioFrame
            }
        }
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

    // The offer to open at login after the first live signal, over everything but the toast.
    LoginVictoryOverlay {
        objectName: "loginVictoryOverlay"
        anchors.fill: parent
        visible: opacity > 0
        opacity: Store.showLoginVictoryNudge ? 1 : 0
        enabled: Store.showLoginVictoryNudge
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    }

    ToastView {
        objectName: "toast"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: root.onboardingComplete ? 62 : 16
        text: Store.toast
        visible: opacity > 0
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

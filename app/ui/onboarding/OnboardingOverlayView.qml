import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Onboarding

// The first-run walk over the studio: a dimmed window and a card with the step header, the step's title,
// subtitle and content, the four step dots and the navigation bar. The step lives in the store; this view binds to
// `OnboardingOverlay`, which decides the texts and runs the buttons.
Item {
    id: view
    // The surfaces step's content: the studio's surface canvas in its compact form (the studio owns its state).
    property Component surfaceCanvas: null
    readonly property alias overlay: overlayState
    // A room of the studio to show underneath once onboarding ends (a Room: Room.Agents, Room.Surfaces).
    signal routeRequested(var room)

    OnboardingOverlay {
        id: overlayState
        store: Store
        onRoute: (room) => view.routeRequested(room)
    }
    // The first tile is picked as the overlay is built; the welcome glow waits for the window's first frame, so that
    // it does not start (and run out) while the window is still being set up.
    Component.onCompleted: overlayState.pickInitialTool()
    property bool appeared: false
    function appearOnce() {
        if (appeared) return
        appeared = true
        overlayState.playWelcomeGlowOnce()
    }
    Connections {
        target: view.Window.window
        enabled: !view.appeared
        function onAfterRendering() { Qt.callLater(view.appearOnce) }
    }

    ModalDim {
        objectName: "onboardingBackdrop"
        dimOpacity: 0.62
    }

    ModalCard {
        id: card
        objectName: "onboardingCard"
        width: Theme.onboardingWidth
        // One height for every step, that of the tallest (the surfaces step's picture), so that the card, its step
        // dots and its buttons stay put from step to step; the step's content sits in the middle. Only content
        // taller than that (an agent's panel) makes the card grow, and a smaller window lowers it.
        readonly property real steadyHeight: Math.min(Theme.onboardingHeight, view.height - Theme.space20)
        height: Math.max(steadyHeight, Math.round(column.implicitHeight + 2 * Theme.modalPadding))
        // On a change of step the card grows or shrinks to the new content; otherwise it simply takes its size.
        property bool stepChanging: false
        Behavior on height {
            enabled: card.stepChanging && !Motion.reduced
            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }

        ColumnLayout {
            id: column
            anchors.fill: parent
            spacing: Theme.space14
            clip: true

            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: qsTr("VIVAD OZUV")
                    font.family: Theme.caption9.family
                    font.pointSize: Theme.caption9.pointSize
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1.8
                    color: Theme.textTertiary
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "stepCounter"
                    textFormat: Text.PlainText
                    text: overlayState.stepCounter
                    font.family: Theme.caption9.family
                    font.pointSize: Theme.caption9.pointSize
                    font.weight: Font.Medium
                    font.letterSpacing: 1.2
                    color: Theme.textTertiary
                    Accessible.name: text
                }
            }

            // The step's content, in the middle of the height the card has to spare.
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: body.implicitHeight
                ColumnLayout {
                    id: body
                    width: parent.width
                    height: implicitHeight
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Theme.space12

                    // Each step fades in as it arrives.
                    Connections {
                        target: overlayState
                        function onClampedStepChanged() {
                            if (Motion.reduced) return
                            card.stepChanging = true
                            arrive.restart()
                        }
                    }
                    NumberAnimation {
                        id: arrive
                        target: body
                        property: "opacity"
                        from: 0.35
                        to: 1
                        duration: 180
                        easing.type: Easing.InOutQuad
                        onFinished: card.stepChanging = false
                    }

                    WelcomeHero {
                        objectName: "welcomeHero"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: Theme.space2
                        visible: overlayState.showsHero
                        onClicked: overlayState.previewWelcome()
                    }
                    Text {
                        objectName: "stepTitle"
                        Layout.alignment: Qt.AlignHCenter
                        textFormat: Text.PlainText
                        text: overlayState.title
                        font: Theme.title16
                        color: Theme.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "stepSubtitle"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: Theme.onboardingTextWidth
                        // Wrapped at its width from the start: a height that changed when the column first laid it
                        // out would come in the middle of that layout and leave the card's height behind for good
                        // (then the agents step's panels no longer resize the card).
                        width: Theme.onboardingTextWidth
                        textFormat: Text.PlainText
                        text: overlayState.subtitle
                        font: Theme.body12
                        color: Theme.textSecondary
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.ceil(fontMetrics.lineSpacing + 2.5)
                        Accessible.name: text
                        FontMetrics { id: fontMetrics; font: Theme.body12 }
                    }
                    Loader {
                        id: content
                        objectName: "stepContent"
                        Layout.fillWidth: true
                        Layout.preferredHeight: (item as Item)?.implicitHeight ?? 0
                        sourceComponent: overlayState.content === OnboardingStep.Welcome ? welcomeContent
                                       : overlayState.content === OnboardingStep.Surfaces ? view.surfaceCanvas
                                       : overlayState.content === OnboardingStep.Agents ? agentsContent
                                       : cadenceContent
                    }
                }
            }

            Row {
                objectName: "stepDots"
                Layout.alignment: Qt.AlignHCenter
                spacing: Theme.space6
                Repeater {
                    model: 4
                    delegate: StepDot {
                        required property int index
                        objectName: "stepDot" + index
                        current: index === overlayState.clampedStep
                        title: overlayState.stepTitles[index]
                        label: overlayState.stepDotLabels[index]
                        onClicked: overlayState.selectStep(index)
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.space2
                spacing: Theme.space10
                StudioButton {
                    objectName: "backButton"
                    visible: overlayState.showsBack
                    text: qsTr("Back")
                    variant: ButtonVariant.Ghost
                    onClicked: overlayState.goBack()
                }
                Item { Layout.fillWidth: true }
                StudioButton {
                    objectName: "skipButton"
                    visible: overlayState.showsSkip
                    text: qsTr("Skip Setup")
                    variant: ButtonVariant.Quiet
                    onClicked: overlayState.skipSetup()
                }
                StudioButton {
                    objectName: "mainButton"
                    text: overlayState.mainTitle
                    variant: ButtonVariant.Primary
                    onClicked: overlayState.advance()
                }
            }
        }
    }

    // Return presses the main button.
    Shortcut {
        sequences: ["Return", "Enter"]
        // Not while a text field (the custom harness's name) takes the key.
        // Nor while the finished walk fades out.
        enabled: view.visible && view.enabled && !(view.Window.activeFocusItem instanceof TextInput
                                                  || view.Window.activeFocusItem instanceof TextEdit)
        onActivated: overlayState.advance()
    }

    Component {
        id: welcomeContent
        WelcomeStep { onPreviewEvent: (kind) => overlayState.previewEvent(kind) }
    }
    Component {
        id: agentsContent
        AgentsStep { overlay: overlayState }
    }
    Component {
        id: cadenceContent
        CadenceStep {
            cadence: overlayState.cadence
            blurb: overlayState.cadenceBlurb
            launchAtLogin: Store.launchAtLoginEnabled
            reduceMotion: Motion.reduced
            onCadenceChosen: (cadence) => overlayState.chooseCadence(cadence)
            onOpenAtLoginToggled: (on) => overlayState.setOpenAtLogin(on)
            Component.onCompleted: overlayState.refreshLoginItemStatus()
        }
    }
}

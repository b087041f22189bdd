pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// The four-step "Finish setup" card at the top of the Surfaces room. It reads the store's state through its
// owner and reports every click as a signal; the owner opens rooms, plays the test glow and shows toasts.
GlassCard {
    id: card
    required property bool hasActiveSurfaces
    required property string surfaceSummary
    required property int connectedCount
    required property bool cadenceConfigured
    required property int cadence // a Cadence
    required property bool hasTestedGlow
    required property int lastSignalOutcome // a SignalOutcome

    signal openRoom(var room) // a Room
    signal testGlow()
    signal toastRequested(string text)
    signal setupGuideRequested()
    signal dismissRequested()

    padding: Theme.space14
    radius: Theme.radius12

    SetupChecklistModel {
        id: checklist
        hasActiveSurfaces: card.hasActiveSurfaces
        surfaceSummary: card.surfaceSummary
        connectedCount: card.connectedCount
        cadenceConfigured: card.cadenceConfigured
        cadence: card.cadence
        hasTestedGlow: card.hasTestedGlow
        lastSignalOutcome: card.lastSignalOutcome
    }

    ColumnLayout {
        width: parent.width
        spacing: Theme.space10

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space8

            Text {
                text: qsTr("Finish setup")
                font: Theme.weighted(Theme.body12, Font.DemiBold)
                color: Theme.textPrimary
            }
            Label {
                objectName: "checklistCount"
                textFormat: Text.PlainText
                text: checklist.countText
                font: Theme.weighted(Theme.caption9, Font.DemiBold)
                color: Theme.textSecondary
                leftPadding: Theme.space7
                rightPadding: Theme.space7
                topPadding: Theme.space2
                bottomPadding: Theme.space2
                background: Rectangle {
                    radius: height / 2
                    color: Theme.whiteAt(0.06)
                    border.color: Theme.cardFill
                    border.width: Theme.borderWidth
                }
                Accessible.role: Accessible.StaticText
                Accessible.name: checklist.countAccessibleName
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space8 }
            StudioButton {
                objectName: "setupGuideButton"
                text: qsTr("Setup Guide")
                variant: ButtonVariant.Quiet
                compact: true
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Walk through setup again on top of your current settings")
                ToolTip.delay: 600
                onClicked: card.setupGuideRequested()
            }
            AbstractButton {
                id: closeButton
                objectName: "dismissChecklistButton"
                implicitWidth: Theme.smallButtonSize
                implicitHeight: Theme.smallButtonSize
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Dismiss setup checklist")
                Accessible.onPressAction: closeButton.clicked()
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Dismiss setup checklist")
                ToolTip.delay: 600
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Item {}
                contentItem: Symbol {
                    symbol: "xmark"
                    size: Theme.symbol9
                    color: Theme.textTertiary
                }
                onClicked: card.dismissRequested()
                Keys.onReturnPressed: closeButton.clicked()
                Keys.onEnterPressed: closeButton.clicked()
                FocusRing {}
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space8

            // Keyed by position: the four rows stay and follow the store, so a step turning done (which can
            // also start the card's fade-out) never rebuilds a row inside the layout.
            Repeater {
                model: checklist.steps.length
                delegate: ChecklistStepButton {
                    required property int index
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    step: checklist.steps[index]
                    onClicked: {
                        if (step.action === ChecklistAction.Toast)
                            card.toastRequested(step.argument)
                        else if (step.action === ChecklistAction.OpenRoom)
                            card.openRoom(step.room)
                        else
                            card.testGlow()
                    }
                }
            }
        }
    }
}

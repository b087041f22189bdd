import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Store
import VivadOzuv.Onboarding

// The offer, after the first live signal, to open the application at login: a dimmed window and a card with two
// answers. The store raises and lowers it; either answer goes to the store, which lowers it.
Item {
    id: offer

    function answer(openAtLogin) { Store.setOpenAtLogin(openAtLogin) }

    ModalDim {
        objectName: "loginOfferBackdrop"
        dimOpacity: 0.55
    }

    ModalCard {
        id: card
        objectName: "loginOfferCard"
        width: Theme.offerCardWidth

        ColumnLayout {
            id: column
            anchors.fill: parent
            spacing: Theme.space12

            GlassIcon {
                Layout.alignment: Qt.AlignHCenter
                side: Theme.offerIconSize
                radius: Theme.radius12
                lineWidth: Theme.borderWidth
                edgeOpacity: 0.3
                fallbackFillOpacity: 0.12
                fallbackEdgeOpacity: 0.3
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("You're live.")
                font: Theme.title16
                color: Theme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Theme.offerTextWidth
                text: qsTr("Your first live signal just came through. Keep Vivad Ozuv running quietly when you sign in?")
                font: Theme.body12
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(metrics.lineSpacing + 2)
                Accessible.name: text
                FontMetrics { id: metrics; font: Theme.body12 }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Theme.space2
                spacing: Theme.space10
                StudioButton {
                    objectName: "openAtLoginButton"
                    text: qsTr("Open at Login")
                    variant: ButtonVariant.Primary
                    onClicked: offer.answer(true)
                }
                StudioButton {
                    objectName: "notNowButton"
                    text: qsTr("Not now")
                    variant: ButtonVariant.Quiet
                    onClicked: offer.answer(false)
                }
            }
        }
    }

    // Return answers "Open at Login".
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: offer.visible && offer.opacity > 0
        onActivated: offer.answer(true)
    }
}

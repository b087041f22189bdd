import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// Shown until pairing is granted: one press pairs the phone.
CompanionPanel {
    id: card
    signal pair()

    inset: 10
    fill: Theme.withOpacity(Theme.brandSky, 0.06)
    stroke: Theme.withOpacity(Theme.brandSky, 0.22)

    ColumnLayout {
        width: parent.width
        spacing: Theme.space9
        Text {
            text: qsTr("Pair your iPhone")
            font: Theme.weighted(Theme.body12, Font.DemiBold)
            color: Theme.textPrimary
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("One tap connects this computer to Vivad Ozuv on your iPhone over Wi-Fi. After that it reconnects on its own, every launch, with no prompts.")
            font: Theme.caption9
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
        StudioButton {
            objectName: "pairButton"
            text: qsTr("Pair iPhone")
            symbol: "iphone"
            variant: ButtonVariant.Primary
            compact: true
            help: qsTr("Connects to Vivad Ozuv on your iPhone over this Wi-Fi, and keeps the link across launches.")
            Accessible.name: qsTr("Pair iPhone")
            onClicked: card.pair()
        }
    }
}

import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// The first linked phone, its round trip, and a ping over the live link.
CompanionPanel {
    id: card
    required property string title
    required property string detail
    signal testLink()

    inset: 9
    fill: Theme.withOpacity(Theme.brandGreen, 0.07)
    stroke: Theme.withOpacity(Theme.brandGreen, 0.22)

    RowLayout {
        width: parent.width
        spacing: Theme.space8
        Symbol {
            Layout.preferredHeight: size
            Layout.preferredWidth: Theme.symbolColumn
            symbol: "wifi"
            size: Theme.symbol9_5
            color: Theme.brandGreen
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.space1
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.title
                font: Theme.weighted(Theme.caption9, Font.DemiBold)
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.detail
                font: Theme.caption9
                color: Theme.textTertiary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        StudioButton {
            Layout.leftMargin: Theme.space4
            objectName: "testLinkButton"
            text: qsTr("Test Link")
            variant: ButtonVariant.Ghost
            compact: true
            help: qsTr("Sends a ping over the live Wi-Fi link and measures the round trip.")
            Accessible.name: qsTr("Test Link")
            onClicked: card.testLink()
        }
    }
}

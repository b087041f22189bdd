import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// The iPhone room's card: how the companion stands, pairing, the link test, the setup steps, the mirror switch
// and the phone test. Every text, symbol and colour comes from the room's model.
GlassCard {
    id: card
    required property CompanionRoom model
    property bool isSetupExpanded: false

    padding: Theme.space14
    radius: Theme.radius12

    ColumnLayout {
        width: parent.width
        spacing: Theme.space10

        // Header.
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space10
            Rectangle {
                implicitWidth: Theme.iconTileSize
                implicitHeight: Theme.iconTileSize
                radius: Theme.radius8
                color: Theme.withOpacity(Theme.brandSky, 0.1)
                Symbol {
                    Layout.preferredWidth: size
                    Layout.preferredHeight: size
                    anchors.centerIn: parent
                    symbol: "iphone.gen3"
                    size: Theme.symbol12
                    color: Theme.brandSky
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.space2
                Text {
                    text: qsTr("iPhone Companion")
                    font: Theme.weighted(Theme.body12, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Simultaneous alerts on this computer and your iPhone on the same Wi-Fi.")
                    font: Theme.caption10
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                }
            }
            StatusDot {
                Layout.leftMargin: Theme.space8
                color: Theme[card.model.linkColor]
                glowing: card.model.headerDotGlowing
                size: Theme.dotSize
            }
        }

        // Link row.
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space6
            Accessible.role: Accessible.StaticText
            Accessible.name: card.model.linkSummary
            Symbol {
                Layout.preferredWidth: size
                Layout.preferredHeight: size
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Theme.space1
                symbol: card.model.linkSymbol
                size: Theme.symbol9_5
                color: Theme[card.model.linkColor]
            }
            Text {
                objectName: "linkSummary"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.model.linkSummary
                font: Theme.weighted(Theme.caption9, card.model.linkSummaryMedium ? Font.Medium : Font.Normal)
                color: Theme[card.model.linkTextColor]
                wrapMode: Text.Wrap
                Accessible.name: text
            }
        }

        PairCard {
            Layout.fillWidth: true
            visible: card.model.showPairCard
            onPair: card.model.pairPhone()
        }

        PairedPhoneCard {
            Layout.fillWidth: true
            visible: card.model.showPairedPhoneCard
            title: card.model.pairedTitle
            detail: card.model.pairedDetail
            onTestLink: card.model.testLink()
        }

        LocalNetworkCard {
            Layout.fillWidth: true
            visible: card.model.showLocalNetworkCard
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: card.model.showStatusRows
            spacing: Theme.space6
            StatusRow {
                objectName: "wifiRow"
                Layout.fillWidth: true
                symbol: "wifi"
                title: card.model.wifiTitle
                detail: card.model.wifiDetail
                tone: Theme[card.model.wifiColor]
                glows: card.model.wifiGlows
            }
            StatusRow {
                objectName: "cloudRow"
                Layout.fillWidth: true
                symbol: "icloud"
                title: card.model.cloudTitle
                detail: card.model.cloudDetail
                tone: Theme[card.model.cloudColor]
                glows: card.model.cloudGlows
            }
        }

        // Schema notice.
        RowLayout {
            Layout.fillWidth: true
            visible: card.model.showSchemaNotice
            spacing: Theme.space6
            Accessible.role: Accessible.StaticText
            Accessible.name: notice.text
            Symbol {
                Layout.preferredWidth: size
                Layout.preferredHeight: size
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Theme.space1
                symbol: "info.circle"
                size: Theme.symbol9_5
                color: Theme.textTertiary
            }
            Text {
                id: notice
                Layout.fillWidth: true
                text: qsTr("Away-from-desk cloud sync needs its record types deployed once.")
                font: Theme.caption9
                color: Theme.textTertiary
                wrapMode: Text.Wrap
            }
        }

        SetupSteps {
            Layout.fillWidth: true
            expanded: card.isSetupExpanded
            onToggle: card.isSetupExpanded = !card.isSetupExpanded
        }

        MirrorRow {
            Layout.fillWidth: true
            checked: card.model.mirrorToPhone
            onToggled: on => card.model.setMirror(on)
        }

        PhoneTestRow {
            Layout.fillWidth: true
            testing: card.model.isTestingPhone
            phoneCount: card.model.phoneCountText
            hasVerdict: card.model.hasVerdict
            verdictWifi: card.model.verdictWifi
            verdictCloud: card.model.verdictCloud
            onSend: card.model.sendTest()
        }
    }
}

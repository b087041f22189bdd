import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Onboarding
import VivadOzuv.Studio

// The room's title and subtitle, and the two preview buttons.
RowLayout {
    id: header
    required property StudioFrame frame
    required property bool isDemoHolding

    spacing: Theme.space14

    ColumnLayout {
        spacing: Theme.space1
        Text {
            objectName: "roomTitle"
            textFormat: Text.PlainText
            text: header.frame.title
            font: Theme.title16
            color: Theme.textPrimary
            Accessible.name: text
        }
        Text {
            objectName: "roomSubtitle"
            textFormat: Text.PlainText
            text: header.frame.subtitle
            font: Theme.caption10
            color: Theme.textSecondary
        }
    }

    Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space8 }

    RowLayout {
        spacing: Theme.space8
        StudioButton {
            objectName: "testOnceButton"
            text: header.frame.isGlowing ? qsTr("Glowing…") : qsTr("Test Once")
            symbol: "sparkles"
            variant: ButtonVariant.Ghost
            compact: true
            minimumLabelWidth: 106
            enabled: header.frame.hasActiveSurface
            opacity: enabled ? 1 : 0.45
            help: header.frame.testOnceHelp
            Accessible.name: qsTr("Test Once")
            onClicked: header.frame.testOnce()
        }
        StudioButton {
            objectName: "holdPreviewButton"
            text: header.isDemoHolding ? qsTr("Stop Preview") : qsTr("Hold Preview")
            decoration: Component {
                DemoPulseDot {
                    objectName: "demoPulseDot"
                    active: header.isDemoHolding
                }
            }
            variant: header.isDemoHolding ? ButtonVariant.Gold : ButtonVariant.Primary
            compact: true
            minimumLabelWidth: 118
            enabled: header.frame.hasActiveSurface
            opacity: enabled ? 1 : 0.45
            help: header.frame.holdPreviewHelp
            Accessible.name: text
            onClicked: header.frame.holdPreviewClicked()
        }
    }
}

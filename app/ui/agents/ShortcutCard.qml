import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// The last card of the agents room: signal URLs and the command line for tools without a built-in hook.
GlassCard {
    id: card
    signal copyRequested(var event) // an EventKind
    // The more menu's items by id.
    readonly property var eventOfItem: ({done: EventKind.Done, approval: EventKind.Approval, error: EventKind.Error})

    objectName: "shortcutCard"
    padding: Theme.space10
    radius: Theme.radius12
    Layout.fillWidth: true
    Layout.minimumHeight: Theme.shortcutCardHeight

    ColumnLayout {
        width: parent.width
        spacing: Theme.space8
        RowLayout {
            spacing: Theme.space6
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Other Tools and Shortcuts")
            Rectangle {
                implicitWidth: Theme.glyphSize
                implicitHeight: Theme.glyphSize
                radius: Theme.radius8
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.whiteAt(0.1) }
                    GradientStop { position: 1; color: Theme.whiteAt(0.035) }
                }
                border.width: Theme.glyphBorderWidth
                border.color: Theme.whiteAt(0.12)
                Symbol { anchors.centerIn: parent; symbol: "link"; size: Theme.symbol10_5; color: Theme.brandSky }
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Shortcuts")
                font: Theme.weighted(Theme.body12, Font.DemiBold)
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Any script or terminal can fire the vesk: run vivad-ozuv trigger AGENT EVENT (done, approval or error), open a copied signal URL, or use Trigger Vivad Ozuv from the app's desktop menu.")
            font: Theme.caption9
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space6
            StudioButton {
                objectName: "copyURL"
                text: qsTr("Copy URL")
                variant: ButtonVariant.Ghost
                compact: true
                help: qsTr("Copy an vivadozuv:// signal URL")
                Accessible.name: qsTr("Copy signal URL")
                onClicked: card.copyRequested(EventKind.Done)
            }
            Item { Layout.fillWidth: true }
            CardMoreButton {
                objectName: "more"
                label: qsTr("More options for Other Tools & Shortcuts")
                items: [{id: "done", title: qsTr("Copy Signal URL"), symbol: "doc.on.doc"},
                        {id: "approval", title: qsTr("Copy Approval URL"), symbol: "hand.raised"},
                        {id: "error", title: qsTr("Copy Error URL"), symbol: "exclamationmark.triangle"}]
                onChosen: id => card.copyRequested(card.eventOfItem[id])
            }
        }
    }
}

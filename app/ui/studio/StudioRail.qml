import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// The studio's left column: the mark and name, one row per room, and at the foot the pause pill and the version.
ColumnLayout {
    id: rail
    required property StudioFrame frame
    // The room under the pointer, or "".
    property string hovered: ""

    spacing: 0

    RowLayout {
        Layout.topMargin: 44
        Layout.leftMargin: Theme.space18
        Layout.rightMargin: Theme.space18
        spacing: Theme.space9
        AppMark {}
        ColumnLayout {
            spacing: Theme.space1
            Text {
                text: "Vivad Ozuv"
                font: Theme.weighted(Theme.body12, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                textFormat: Text.PlainText
                text: rail.frame.companionEnabled ? "Linux & iPhone" : "Linux"
                font: Theme.caption9
                color: Theme.textTertiary
            }
        }
        Item { Layout.fillWidth: true }
    }

    // A positioner, not a layout, holds the rows: a layout keeps reading a Repeater's rows after they are gone.
    Column {
        id: rooms
        Layout.topMargin: 28
        Layout.leftMargin: Theme.space10
        Layout.rightMargin: Theme.space10
        Layout.fillWidth: true
        spacing: Theme.space4
        Repeater {
            model: rail.frame.visibleRooms
            delegate: RailRow {
                required property railRoom modelData
                width: rooms.width
                raw: modelData.raw
                title: modelData.title
                symbol: modelData.symbol
                selected: rail.frame.room === modelData.raw
                hovered: rail.hovered === modelData.raw
                hintDot: modelData.raw === "agents" && rail.frame.agentsHintDot ? "agents"
                       : modelData.raw === "cadence" && rail.frame.cadenceHintDot ? "cadence" : ""
                onPicked: rail.frame.switchRoom(modelData.raw)
                onHoverChanged: over => rail.hovered = over ? modelData.raw : (rail.hovered === modelData.raw ? "" : rail.hovered)
            }
        }
    }

    Item { Layout.fillHeight: true; Layout.minimumHeight: Theme.space12 }

    ColumnLayout {
        Layout.leftMargin: Theme.space12
        Layout.rightMargin: Theme.space12
        Layout.bottomMargin: Theme.space14
        Layout.fillWidth: true
        spacing: Theme.space6
        PausePill {
            Layout.fillWidth: true
            glowsEnabled: rail.frame.glowsEnabled
            texts: rail.frame.pausePill
            onToggle: rail.frame.togglePause()
        }
        RailFooter {
            Layout.fillWidth: true
            versionText: rail.frame.versionText
            onCheckForUpdates: rail.frame.checkForUpdates()
        }
    }
}

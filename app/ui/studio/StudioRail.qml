import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// The studio's left column: the mark and name, one row per room, and at the foot the pause pill and the version.
ColumnLayout {
    id: rail
    required property StudioFrame frame
    // The Room under the pointer, or undefined.
    property var hovered: undefined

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
                required property var modelData // a railRoom
                width: rooms.width
                room: modelData.room
                title: modelData.title
                symbol: modelData.symbol
                key: modelData.key
                selected: rail.frame.room === modelData.room
                hovered: rail.hovered === modelData.room
                hintDot: modelData.room === Room.Agents ? rail.frame.agentsHintDot
                       : modelData.room === Room.Cadence && rail.frame.cadenceHintDot
                onPicked: rail.frame.switchRoom(modelData.room)
                onHoverChanged: over => rail.hovered = over ? modelData.room : (rail.hovered === modelData.room ? undefined : rail.hovered)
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

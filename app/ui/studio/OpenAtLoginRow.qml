import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// The Cadence room's Open at Login row: a badge, the title and a subtitle that follows the login entry, and the
// switch. The owner asks the store to write or remove the autostart entry and passes back what the store reads.
GlassCard {
    id: row
    required property bool launchAtLogin
    signal toggled(bool on)

    padding: Theme.space14
    radius: Theme.radius12

    RowLayout {
        width: parent.width
        spacing: Theme.space12

        LoginIconBadge {
            Layout.alignment: Qt.AlignVCenter
            side: Theme.iconTileSize
            symbolSize: Theme.symbol12
        }
        ColumnLayout {
            spacing: Theme.space2
            Text {
                text: qsTr("Open at Login")
                font: Theme.weighted(Theme.body12, Font.Medium)
                color: Theme.textPrimary
            }
            Text {
                objectName: "loginSubtitle"
                textFormat: Text.PlainText
                text: CadenceRoomTexts.loginSubtitle(row.launchAtLogin)
                font: Theme.caption9
                color: Theme.textSecondary
                Accessible.name: text
            }
        }
        Item { Layout.fillWidth: true }
        StudioSwitch {
            objectName: "openAtLoginSwitch"
            checked: row.launchAtLogin
            Accessible.name: qsTr("Open at Login")
            onFlipped: (value) => row.toggled(value)
        }
    }
}

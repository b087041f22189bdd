import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// How often the signal speaks: the cadence cards, opening at login, and what the chosen cadence does.
ColumnLayout {
    id: room
    required property StudioFrame frame
    spacing: 16

    Text {
        Layout.fillWidth: true
        text: qsTr("Cadence")
        font: Theme.caption9
        color: Theme.textMuted
    }
}

import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// The light the work glows in: palettes, the user's colours and the icon finish.
ColumnLayout {
    id: room
    required property StudioFrame frame
    spacing: 14

    Text {
        Layout.fillWidth: true
        text: qsTr("Palettes")
        font: Theme.caption9
        color: Theme.textMuted
    }
}

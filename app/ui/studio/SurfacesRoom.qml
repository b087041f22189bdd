import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// Where the user picks the glow surfaces on the picture of the screen, with the setup checklist above it while
// setup is unfinished.
ColumnLayout {
    id: room
    required property StudioFrame frame
    spacing: 14

    Text {
        Layout.fillWidth: true
        text: qsTr("Click any zone on the Mac or a chip below to toggle it. Each surface previews live on this Mac.")
        font: Theme.caption9
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }
}

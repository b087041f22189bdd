import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// A distinct glow for each moment: one card per event.
ColumnLayout {
    id: room
    required property StudioFrame frame
    spacing: 14

    Text {
        Layout.fillWidth: true
        text: qsTr("Each glow appears only on the surfaces you've enabled. Approval and Error keep their own color and pace; Done follows each agent's palette unless you pick one.")
        font: Theme.caption9
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }
}

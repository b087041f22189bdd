import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// Every agent tool, and which detected tools are not connected yet.
ColumnLayout {
    id: room
    required property StudioFrame frame
    // Detected tools neither connected nor live (raw values, detection order).
    readonly property var pendingAgents: frame.pendingAgents
    spacing: 14

    Text {
        Layout.fillWidth: true
        text: qsTr("Agents")
        font: Theme.caption9
        color: Theme.textMuted
    }
}

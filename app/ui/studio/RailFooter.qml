import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// The foot of the rail: the running version; a click anywhere on it checks for updates.
Item {
    id: footer
    required property string versionText
    signal checkForUpdates()

    implicitHeight: Theme.pillHeight
    implicitWidth: row.implicitWidth + 2 * Theme.space10
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Check for updates")
    Accessible.onPressAction: footer.checkForUpdates()

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius8
        color: Theme.whiteAt(0.03)
        border.width: Theme.borderWidth
        border.color: Theme.cardFill
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Theme.space10
        anchors.rightMargin: Theme.space10
        spacing: Theme.space6
        Text {
            objectName: "versionText"
            textFormat: Text.PlainText
            text: footer.versionText
            font: Theme.weighted(Theme.caption9, Font.Medium)
            color: Theme.textTertiary
            maximumLineCount: 1
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space2 }
        Symbol {
            Layout.preferredWidth: size
            Layout.preferredHeight: size
            symbol: "arrow.triangle.2.circlepath"
            size: Theme.symbol10
            color: Theme.textSecondary
        }
    }
    TapHandler { onTapped: footer.checkForUpdates() }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr("Check for Vivad Ozuv updates")
}

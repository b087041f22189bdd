import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// Pauses or resumes all glows.
Item {
    id: pill
    required property bool glowsEnabled
    required property pausePillTexts texts
    signal toggle()

    objectName: "pausePill"
    implicitHeight: Theme.pillHeight
    implicitWidth: row.implicitWidth + 2 * Theme.space10
    Accessible.role: Accessible.Button
    Accessible.name: texts.accessibleLabel
    Accessible.onPressAction: pill.toggle()

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius8
        color: pill.glowsEnabled ? Theme.whiteAt(0.03) : Theme.withOpacity(Theme.brandAmber, 0.08)
        border.width: Theme.borderWidth
        border.color: pill.glowsEnabled ? Theme.cardFill : Theme.withOpacity(Theme.brandAmber, 0.28)
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Theme.space10
        anchors.rightMargin: Theme.space10
        spacing: Theme.space7
        Rectangle {
            implicitWidth: Theme.dotSize
            implicitHeight: Theme.dotSize
            radius: Theme.radius3
            color: pill.glowsEnabled ? Theme.brandSky : Theme.brandAmber
        }
        Text {
            textFormat: Text.PlainText
            text: pill.texts.stateWord
            font: Theme.weighted(Theme.caption9, Font.Medium)
            color: pill.glowsEnabled ? Theme.textSecondary : Theme.brandAmber
            maximumLineCount: 1
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space2 }
        Text {
            textFormat: Text.PlainText
            text: pill.texts.actionWord
            font: Theme.caption9
            color: Theme.textTertiary
        }
    }
    TapHandler { onTapped: pill.toggle() }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: pill.texts.help
}

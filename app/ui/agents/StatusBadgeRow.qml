import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// The status row of a card: the dot and the word on its capsule. One accessible element named "Name: Word".
RowLayout {
    id: row
    required property string title
    required property string tone      // "green", "sky", "amber", "faint"
    required property string wordTone  // "green", "ice", "amber", "tertiary"
    required property real fill
    required property bool glowing
    required property string accessibleName
    required property string help

    readonly property color toneColor: tone === "green" ? Theme.brandGreen
                                     : tone === "sky" ? Theme.brandSky
                                     : tone === "amber" ? Theme.brandAmber
                                     : Theme.whiteAt(0.2)
    spacing: Theme.space5
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: row.help

    StatusDot {
        color: row.toneColor
        glowing: row.glowing
        size: Theme.badgeDotSize
    }
    Rectangle {
        implicitWidth: word.implicitWidth + Theme.space10
        implicitHeight: word.implicitHeight + Theme.space3
        radius: height / 2
        color: Theme.withOpacity(row.toneColor, row.toneColor.a * row.fill)
        border.width: Theme.dotBorderWidth
        border.color: Theme.withOpacity(row.toneColor, row.toneColor.a * 0.35)
        Text {
            id: word
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: row.title
            font: Theme.weighted(Theme.caption9, Font.DemiBold)
            color: row.wordTone === "green" ? Theme.brandGreen
                 : row.wordTone === "ice" ? Theme.brandIce
                 : row.wordTone === "amber" ? Theme.brandAmber
                 : Theme.textTertiary
        }
    }
    Item { Layout.fillWidth: true }
}

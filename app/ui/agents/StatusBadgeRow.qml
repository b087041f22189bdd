import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents

// The status row of a card: the dot and the word on its capsule. One accessible element named "Name: Word".
RowLayout {
    id: row
    required property string title
    required property int tone      // a StatusTone
    required property int wordTone  // a WordTone
    required property real fill
    required property bool glowing
    required property string accessibleName
    required property string help

    readonly property color toneColor: tone === StatusTone.Green ? Theme.brandGreen
                                     : tone === StatusTone.Sky ? Theme.brandSky
                                     : tone === StatusTone.Amber ? Theme.brandAmber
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
            color: row.wordTone === WordTone.Green ? Theme.brandGreen
                 : row.wordTone === WordTone.Ice ? Theme.brandIce
                 : row.wordTone === WordTone.Amber ? Theme.brandAmber
                 : Theme.textTertiary
        }
    }
    Item { Layout.fillWidth: true }
}

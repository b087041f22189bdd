import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// A status word with its dot on a tinted capsule. One accessible element: the word.
Item {
    id: chip
    required property string word
    required property color dotColor
    required property color wordColor
    required property color fillColor
    required property color outlineColor
    property bool glowing: false
    property real dotSize: Theme.badgeDotSize
    property real sidePadding: Theme.space8
    property real endPadding: Theme.space3

    implicitWidth: row.implicitWidth + 2 * sidePadding
    implicitHeight: row.implicitHeight + 2 * endPadding
    Accessible.role: Accessible.StaticText
    Accessible.name: word

    Capsule {
        anchors.fill: parent
        fill: chip.fillColor
        stroke: "transparent"
    }
    InsideStroke {
        anchors.fill: parent
        radius: height / 2
        lineWidth: 0.6
        topColor: chip.outlineColor
    }
    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: Theme.space5
        StatusDot { color: chip.dotColor; glowing: chip.glowing; size: chip.dotSize }
        Text {
            objectName: "statusWord"
            textFormat: Text.PlainText
            text: chip.word
            font: Theme.weighted(Theme.caption9, Font.DemiBold)
            color: chip.wordColor
        }
    }
}

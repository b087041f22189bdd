import QtQuick
import QtQuick.Controls.Basic
import VivadOzuv.Kit

// One segment of a SegmentedControl.
AbstractButton {
    id: segment
    required property var value
    required property string title
    property string symbol: ""
    property bool compact: false
    property bool isSelected: false

    readonly property color ink: isSelected ? Theme.textPrimary : Theme.textSecondary
    readonly property font baseFont: compact ? Theme.caption9 : Theme.body12

    implicitWidth: label.implicitWidth + 2 * (compact ? 7 : 9)
    implicitHeight: label.implicitHeight + 2 * (compact ? 4 : 6)

    Accessible.role: Accessible.PageTab
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.onPressAction: segment.clicked()

    background: Capsule {
        radius: Theme.radius6
        fill: segment.isSelected ? Theme.whiteAt(0.1) : "transparent"
        stroke: segment.isSelected ? Theme.withOpacity(Theme.brandSky, 0.35) : "transparent"
        lineWidth: Theme.borderWidth
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, segment.availableWidth)
            spacing: Theme.space5
            Symbol {
                visible: segment.symbol.length > 0
                symbol: segment.symbol
                size: segment.compact ? 9 : 10
                color: segment.ink
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: segment.title
                font: Theme.weighted(segment.baseFont, segment.isSelected ? Font.DemiBold : Font.Medium)
                color: segment.ink
                // A long title shrinks to four fifths of its size before it is cut.
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: segment.baseFont.pointSize * 0.8
                elide: Text.ElideRight
                maximumLineCount: 1
                width: Math.min(implicitWidth, segment.availableWidth - (segment.symbol.length > 0 ? 15 : 0))
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    PointingCursor { anchors.fill: parent }
    FocusRing {}
    Keys.onReturnPressed: segment.clicked()
    Keys.onEnterPressed: segment.clicked()
}

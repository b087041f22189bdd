import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Onboarding

// A tile of the agents step's tool row: an icon over a one-line name on a rounded plate, sky while selected. The
// whole plate takes the click. Holds no state: the step says whether it is selected and what the badge is.
AbstractButton {
    id: tile
    required property string title
    required property bool isSelected
    property int badge: TileBadge.None
    default property alias glyph: iconHolder.data

    Layout.fillWidth: true
    Layout.preferredWidth: 10 // not a size: the tiles share the row equally
    implicitHeight: Theme.toolTileHeight
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.onPressAction: tile.clicked()

    background: Item {
        Capsule {
            anchors.fill: parent
            radius: Theme.radius10
            fill: tile.isSelected ? Theme.withOpacity(Theme.brandSky, 0.11) : Theme.whiteAt(0.03)
            stroke: "transparent"
        }
        InsideStroke {
            anchors.fill: parent
            radius: Theme.radius10
            lineWidth: tile.isSelected ? Theme.selectedBorderWidth : Theme.borderWidth
            topColor: tile.isSelected ? Theme.withOpacity(Theme.brandSky, 0.55) : Theme.cardFill
        }
    }
    contentItem: ColumnLayout {
        spacing: Theme.space5
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: Theme.glyphSize
            implicitHeight: Theme.glyphSize
            Item { id: iconHolder; anchors.fill: parent }
            OnboardingTileBadge {
                visible: tile.badge !== TileBadge.None
                color: tile.badge === TileBadge.Live ? Theme.brandGreen : Theme.brandSky
                // Its top trailing corner on the icon's, shifted 4 pt right and 4 pt up.
                x: parent.width - width + 4
                y: -4
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.space3
            Layout.rightMargin: Theme.space3
            textFormat: Text.PlainText
            text: tile.title
            horizontalAlignment: Text.AlignHCenter
            font: Theme.weighted(Theme.caption9, tile.isSelected ? Font.DemiBold : Font.Medium)
            color: tile.isSelected ? Theme.textPrimary : Theme.textSecondary
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: Theme.caption9.pointSize * 0.75
            elide: Text.ElideRight
        }
    }
    PointingCursor { anchors.fill: parent }
    FocusRing {}
    Keys.onReturnPressed: tile.clicked()
    Keys.onEnterPressed: tile.clicked()
}

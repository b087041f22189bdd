import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// One finish of the application icon: its preview, its name and a check on the finish in use; its description
// is the tooltip. The owner applies the finish on `clicked` (also when it is already in use).
AbstractButton {
    id: card
    required property int finish        // Finish.HermesGlass, ...
    required property bool isSelected

    readonly property string finishName: IconFinishes.nameOf(finish)

    objectName: "iconFinish_" + IconFinishes.keyOf(finish)
    padding: Theme.space8
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: finishName
    Accessible.description: IconFinishes.descriptionOf(finish)
    Accessible.selected: isSelected
    Accessible.onPressAction: card.clicked()
    ToolTip.visible: hovered
    ToolTip.text: IconFinishes.descriptionOf(finish)
    ToolTip.delay: 600
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: SelectionPlate {
        selected: card.isSelected
        radius: Theme.radius12
        selectedFillOpacity: 0.05
        idleFillOpacity: 0.022
        selectedEdgeOpacity: 0.45
    }

    contentItem: ColumnLayout {
        spacing: Theme.space6
        IconFinishGlyph {
            Layout.alignment: Qt.AlignHCenter
            source: IconFinishes.imageSource(card.finish)
            Item {
                visible: card.isSelected
                objectName: "iconFinishCheck"
                // Over the glyph's top-trailing corner, 3 pt out on each side.
                x: parent.width - width / 2 + 3 - width / 2
                y: -3
                width: Theme.checkSize
                height: Theme.checkSize
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: Theme.space1
                    radius: width / 2
                    color: Theme.withOpacity(Theme.black, 0.6)
                }
                Symbol {
                    anchors.centerIn: parent
                    symbol: "checkmark.circle.fill"
                    size: Theme.symbol11
                    color: Theme.brandSky
                }
            }
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: card.availableWidth
            textFormat: Text.PlainText
            text: card.finishName
            font: Theme.weighted(Theme.caption9, card.isSelected ? Font.DemiBold : Font.Medium)
            color: card.isSelected ? Theme.textPrimary : Theme.textSecondary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
    FocusRing {}
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()
}

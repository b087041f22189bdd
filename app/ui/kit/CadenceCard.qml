import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// The selectable card of one cadence. It reads no store: the owner names the cadence (Cadence.Calm, .Lively,
// .FocusQuiet), says whether it is the current one, and acts on `clicked` (also when it is already selected).
AbstractButton {
    id: card
    required property int cadence
    required property bool isSelected
    property bool compact: false

    CadenceCardLook {
        id: look
        cadence: card.cadence
        compact: card.compact
        isSelected: card.isSelected
    }

    // The design's height, or taller when the blurb needs more lines at the card's width: a row of cards shares
    // the tallest one's height (its owner fills the row's height with each card).
    implicitHeight: Math.max(look.cardHeight, topPadding + bottomPadding + contentItem.implicitHeight)
    implicitWidth: Theme.cadenceCardWidth
    padding: look.padding
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: look.name
    Accessible.selected: card.isSelected
    Accessible.onPressAction: card.clicked()

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: SelectionPlate {
        selected: card.isSelected
        radius: Theme.radius12
        selectedFillOpacity: 0.055
        idleFillOpacity: 0.028
        selectedEdgeOpacity: 0.45
    }

    contentItem: ColumnLayout {
        spacing: look.spacing

        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                Layout.preferredWidth: look.iconSide
                Layout.preferredHeight: look.iconSide
                radius: Theme.radius8
                color: card.isSelected ? Theme.withOpacity(Theme.brandSky, 0.14) : Theme.whiteAt(0.05)
                Symbol {
                    anchors.centerIn: parent
                    symbol: look.symbol
                    size: look.symbolPointSize
                    color: card.isSelected ? Theme.brandSky : Theme.textSecondary
                }
            }
            Item { Layout.fillWidth: true }
            Symbol {
                objectName: "cadenceCheck"
                visible: look.showsCheck
                symbol: "checkmark.circle.fill"
                size: Theme.symbol12
                color: Theme.brandSky
            }
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: look.name
            font: Theme.weighted(Theme.body12, Font.DemiBold)
            color: Theme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: blurb
            objectName: "cadenceBlurb"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: look.blurb
            font: Theme.caption9
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
        }
        Item { Layout.fillHeight: true }
    }
    FocusRing {}
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()
}

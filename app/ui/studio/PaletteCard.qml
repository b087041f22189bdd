import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// One palette of the tray: its name, strip and description, a check on the current palette. The wide form (the
// user's own palette) adds a hint toward the colour editor below it. A click reports the palette; the owner
// selects it in the store (again, when it is already the current one).
AbstractButton {
    id: card
    required property string paletteID
    required property string name
    required property string blurb
    required property var colors           // the catalogue colours
    required property var customColors     // the user's colours, shown as stored for "custom"
    required property string selectedPaletteID
    property bool wide: false

    PaletteCardLook {
        id: look
        paletteID: card.paletteID
        paletteColors: card.colors
        customColors: card.customColors
        selectedPaletteID: card.selectedPaletteID
    }

    objectName: "paletteCard_" + paletteID
    padding: wide ? Theme.space12 : Theme.space10
    implicitHeight: Math.max(wide ? Theme.widePaletteCardHeight : Theme.paletteCardHeight, implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: card.name
    Accessible.selected: look.selected
    Accessible.onPressAction: card.clicked()
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: SelectionPlate {
        selected: look.selected
        radius: Theme.radius12
        selectedFillOpacity: 0.045
        idleFillOpacity: 0.025
        selectedEdgeOpacity: 0.5
    }

    contentItem: Loader {
        sourceComponent: card.wide ? wideLayout : tileLayout
    }

    Component {
        id: tileLayout
        ColumnLayout {
            spacing: Theme.space8
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.space6
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: card.name
                    font: Theme.weighted(Theme.body12, Font.DemiBold)
                    color: Theme.textPrimary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Symbol {
                    visible: look.selected
                    symbol: "checkmark.circle.fill"
                    size: Theme.symbol10
                    color: Theme.brandSky
                }
            }
            PaletteBar {
                Layout.fillWidth: true
                colors: look.stripColors
                barHeight: Theme.paletteStripHeight
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.blurb
                font: Theme.caption9
                color: Theme.textTertiary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: wideLayout
        RowLayout {
            spacing: Theme.space14
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.space3
                RowLayout {
                    spacing: Theme.space6
                    Text {
                        textFormat: Text.PlainText
                        text: card.name
                        font: Theme.weighted(Theme.body12, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Symbol {
                        visible: look.selected
                        symbol: "checkmark.circle.fill"
                        size: Theme.symbol10
                        color: Theme.brandSky
                    }
                }
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: card.blurb
                    font: Theme.caption9
                    color: Theme.textTertiary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            Item { Layout.minimumWidth: Theme.space8 }
            PaletteBar {
                Layout.fillWidth: true
                Layout.minimumWidth: Theme.paletteBarMinWidth
                Layout.maximumWidth: Theme.paletteBarMaxWidth
                colors: look.stripColors
            }
            Text {
                objectName: "paletteHint"
                textFormat: Text.PlainText
                text: look.hint
                font: Theme.caption9
                color: look.selected ? Theme.brandSky : Theme.textTertiary
                Accessible.name: text
            }
        }
    }
    FocusRing {}
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()
}

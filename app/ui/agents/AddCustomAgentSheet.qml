pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents

// The sheet that adds a harness: a name (or none), an icon, a palette or two colours, a preview, and "Copy Setup
// Prompt". Nothing is stored before that button; each opening starts afresh.
Popup {
    id: sheet
    property string name: ""
    property string symbolName: "terminal"
    property string paletteID: "hermes"
    property var wells: AgentActions.sheetWells("hermes", ["#FFFFFF", "#BAE6FD"])
    property bool paletteTouched: false
    readonly property string trimmedName: name.trim()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Theme.sheetWidth
    padding: Theme.space18
    modal: true
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    background: PopoverBackground {}
    Overlay.modal: Rectangle { color: Theme.withOpacity(Theme.black, 0.45) }

    onAboutToShow: {
        name = ""
        symbolName = "terminal"
        paletteID = "hermes"
        wells = AgentActions.sheetWells("hermes", ["#FFFFFF", "#BAE6FD"])
        paletteTouched = false
        nameField.forceActiveFocus()
    }

    function add() {
        AgentActions.addCustomAgent(name, symbolName, paletteID, wells, paletteTouched)
        close()
    }

    contentItem: ColumnLayout {
        spacing: Theme.space11
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Add a harness")
        RowLayout {
            spacing: Theme.space7
            Symbol { symbol: "plus.circle"; size: Theme.symbol12; color: Theme.brandSky }
            Text {
                text: qsTr("Add a harness")
                font: Theme.weighted(Theme.title13, Font.DemiBold)
                color: Theme.textPrimary
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: Theme.space4 }
            CloseButton { onClicked: sheet.close() }
        }
        TextField {
            id: nameField
            objectName: "nameField"
            Layout.fillWidth: true
            text: sheet.name
            placeholderText: qsTr("Harness name (optional — e.g. Windsurf, Aider)")
            Accessible.name: qsTr("Harness name")
            font: Theme.body12
            color: Theme.textPrimary
            placeholderTextColor: Theme.textTertiary
            leftPadding: Theme.space9
            rightPadding: Theme.space9
            topPadding: Theme.space7
            bottomPadding: Theme.space7
            background: Rectangle { radius: Theme.radius8; color: Theme.withOpacity(Theme.black, 0.28); border.width: Theme.borderWidth; border.color: Theme.cardFill }
            onTextEdited: sheet.name = text
            onAccepted: sheet.add()
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Leave the name blank and the prompt asks your harness to name itself when it connects.")
            font: Theme.caption9
            color: Theme.textTertiary
            wrapMode: Text.Wrap
        }
        RowLayout {
            spacing: Theme.space6
            Repeater {
                model: AgentActions.symbolChoices
                delegate: SymbolTile {
                    required property string modelData
                    symbol: modelData
                    selected: modelData === sheet.symbolName
                    onClicked: sheet.symbolName = modelData
                }
            }
        }
        PaletteChoiceGrid {
            Layout.fillWidth: true
            selectedID: sheet.paletteID
            customColors: sheet.wells
            wantedColumns: 3
            onPicked: id => {
                sheet.paletteID = id
                sheet.paletteTouched = true
                sheet.wells = AgentActions.sheetWells(id, sheet.wells)
            }
        }
        RowLayout {
            spacing: Theme.space8
            ColorWell {
                implicitWidth: Theme.narrowWellWidth
                stroke: Theme.whiteAt(0.3)
                color: sheet.wells[0]
                help: qsTr("First glow color")
                onPicked: picked => { const hex = Theme.hexString(picked); sheet.wells = [hex, sheet.wells[1]]; sheet.paletteID = "custom"; sheet.paletteTouched = true }
            }
            ColorWell {
                implicitWidth: Theme.narrowWellWidth
                stroke: Theme.whiteAt(0.3)
                color: sheet.wells[1]
                help: qsTr("Second glow color")
                onPicked: picked => { const hex = Theme.hexString(picked); sheet.wells = [sheet.wells[0], hex]; sheet.paletteID = "custom"; sheet.paletteTouched = true }
            }
            PaletteBar { Layout.fillWidth: true; barHeight: Theme.previewBarHeight; colors: sheet.wells }
            StudioButton {
                text: qsTr("Preview")
                variant: ButtonVariant.Ghost
                compact: true
                onClicked: AgentActions.previewColors(sheet.wells)
            }
        }
        RowLayout {
            spacing: Theme.space8
            Item { Layout.fillWidth: true }
            StudioButton {
                text: qsTr("Cancel")
                variant: ButtonVariant.Quiet
                onClicked: sheet.close()
            }
            StudioButton {
                objectName: "copySetupPrompt"
                text: qsTr("Copy Setup Prompt")
                variant: ButtonVariant.Primary
                help: qsTr("Copy the prompt that lets ") + (sheet.trimmedName !== "" ? sheet.trimmedName : qsTr("your harness"))
                      + qsTr(" connect itself")
                onClicked: sheet.add()
            }
        }
    }
}

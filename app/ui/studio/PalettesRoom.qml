import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Agents
import VivadOzuv.Store
import VivadOzuv.Studio

// The light the work glows in: the palette tray, the user's own colours while that palette is chosen, and the
// application icon's finish.
ColumnLayout {
    id: room
    required property StudioFrame frame
    spacing: Theme.space14

    PaletteRoomLook {
        id: look
        customColors: Preferences.customColors
        selectedPaletteID: Preferences.selectedPaletteID
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.space8
        SectionLabel { label: qsTr("Jeweler's Tray") }
        GridLayout {
            Layout.fillWidth: true
            columns: 3
            columnSpacing: Theme.space10
            rowSpacing: Theme.space10
            Repeater {
                model: look.gridPalettes
                delegate: PaletteCard {
                    required property paletteInfo modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.minimumWidth: Theme.space10
                    paletteID: modelData.id
                    name: modelData.name
                    blurb: modelData.blurb
                    colors: modelData.colors
                    customColors: Preferences.customColors
                    selectedPaletteID: Preferences.selectedPaletteID
                    onClicked: RoomActions.selectPalette(paletteID)
                }
            }
        }
        Loader {
            Layout.fillWidth: true
            active: look.customPalette.id !== ""
            sourceComponent: PaletteCard {
                paletteID: look.customPalette.id
                name: look.customPalette.name
                blurb: look.customPalette.blurb
                colors: look.customPalette.colors
                customColors: Preferences.customColors
                selectedPaletteID: Preferences.selectedPaletteID
                wide: true
                onClicked: RoomActions.selectPalette(paletteID)
            }
        }
    }

    CustomColorsEditor {
        objectName: "customColorsEditor"
        Layout.fillWidth: true
        visible: opacity > 0
        opacity: look.showsEditor ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
        colors: Preferences.customColors
        onAddRequested: RoomActions.addCustomColor()
        onRemoveRequested: (index) => RoomActions.removeCustomColor(index)
        onColorPicked: (index, colour) => RoomActions.setCustomColor(index, colour)
    }

    Hairline { vertical: false }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.space8
        RowLayout {
            Layout.fillWidth: true
            SectionLabel { label: qsTr("App Icon Finish") }
            Item { Layout.fillWidth: true }
            Text {
                text: qsTr("Updates instantly in the taskbar and the app menu.")
                font: Theme.caption9
                color: Theme.textTertiary
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.space8
            Repeater {
                model: IconFinishes.all
                delegate: IconFinishCard {
                    // An `iconFinish`; declared `var` because Qt 6.4's compiled bindings cannot read a value type's
                    // enum member into an int.
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    finish: modelData.finish
                    isSelected: Preferences.iconFinish === modelData.finish
                    onClicked: RoomActions.setIconFinish(finish)
                }
            }
        }
    }
}

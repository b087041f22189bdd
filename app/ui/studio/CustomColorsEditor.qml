import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// The editor of the user's own palette (two to six colours): a well and the colour's text per colour, add and
// remove buttons at the palette's limits, and the resulting strip. Every edit is reported to the owner.
GlassCard {
    id: editor
    required property var colors        // as stored
    // What a row shows before its colour arrives: no text, white.
    property colorRow noRow
    signal addRequested()
    signal removeRequested(int index)
    signal colorPicked(int index, color color)

    padding: Theme.space14
    radius: Theme.radius12

    PaletteRoomLook {
        id: look
        customColors: editor.colors
    }

    ColumnLayout {
        width: parent.width
        spacing: Theme.space10

        RowLayout {
            Layout.fillWidth: true
            SectionLabel { label: qsTr("Your Colors") }
            Item { Layout.fillWidth: true }
            StudioButton {
                id: addButton
                objectName: "addColorButton"
                text: qsTr("Add a Color")
                contentItem: Row {
                    spacing: Theme.space5
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "plus"
                        size: Theme.symbol9
                        color: addButton.ink
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: addButton.text
                        font: addButton.font
                        color: addButton.ink
                    }
                }
                variant: ButtonVariant.Ghost
                compact: true
                enabled: look.canAdd
                opacity: look.canAdd ? 1 : 0.4
                onClicked: editor.addRequested()
            }
        }

        // The rows sit in a positioner and are keyed by position only: a new colour list refreshes their
        // contents in place, and only a change of the count adds or drops rows. Qt 6.4's layouts keep a
        // released row in their layout engine when a repeater rebuilds rows directly inside a ColumnLayout
        // while the editor fades in, and read it after it is freed.
        Column {
            id: rows
            objectName: "colorRows"
            Layout.fillWidth: true
            spacing: Theme.space10
            Repeater {
                model: look.colorRows.length
                delegate: RowLayout {
                    id: row
                    required property int index
                    readonly property colorRow entry: look.colorRows[index] ?? editor.noRow
                    objectName: "colorRow_" + index
                    width: rows.width
                    // 2 pt above and below each row.
                    height: implicitHeight + 4
                    spacing: Theme.space10
                    ColorWell {
                        objectName: "colorWell"
                        Layout.preferredWidth: Theme.wellWidth
                        color: row.entry.color
                        onPicked: (picked) => editor.colorPicked(row.index, picked)
                    }
                    Text {
                        objectName: "colorText"
                        textFormat: Text.PlainText
                        text: row.entry.text
                        font: Theme.mono10
                        color: Theme.textSecondary
                        Accessible.name: text
                    }
                    Item { Layout.fillWidth: true }
                    AbstractButton {
                        objectName: "removeColorButton"
                        enabled: look.canRemove
                        opacity: look.canRemove ? 1 : 0.3
                        implicitWidth: Theme.smallButtonSize
                        implicitHeight: Theme.smallButtonSize
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Remove color")
                        Accessible.onPressAction: if (enabled) clicked()
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        onClicked: editor.removeRequested(row.index)
                        contentItem: Symbol {
                            symbol: "minus.circle"
                            size: Theme.symbol11
                            color: Theme.textTertiary
                        }
                        background: Item {}
                    }
                }
            }
        }

        PaletteBar {
            Layout.fillWidth: true
            Layout.topMargin: Theme.space2
            colors: editor.colors
            barHeight: Theme.paletteStripHeight
        }
    }
}

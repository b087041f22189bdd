import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// The studio's colour dialog, opened by a colour well: modal, centred over the window and above any popover it
// was opened from, in the studio's dark look. A square picks saturation (across) and brightness (up), a strip the
// hue, a field takes a typed #RRGGBB; no opacity. "OK" (or Enter) reports the colour through `chosen`; Cancel,
// Escape or a press outside changes nothing. It goes away once closed.
Popup {
    id: dialog
    required property color initial
    property string title: qsTr("Color")
    signal chosen(color color)

    readonly property alias picking: picking

    // Made in the window's overlay (see ColorWell), and centred in it.
    anchors.centerIn: parent
    z: Theme.dialogLayer
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.space14

    background: Rectangle {
        objectName: "colorDialogBackground"
        radius: Theme.radius12
        color: Theme.popoverFill
        border.width: Theme.borderWidth
        border.color: Theme.cardStroke
    }
    Overlay.modal: Rectangle { color: Theme.withOpacity(Theme.black, 0.35) }

    ColorPicking { id: picking }
    Component.onCompleted: picking.start(dialog.initial)
    onClosed: dialog.destroy()

    function accept() {
        // What is typed but not yet taken counts.
        picking.typeHex(hexField.text)
        dialog.chosen(picking.color)
        dialog.close()
    }

    contentItem: ColumnLayout {
        spacing: Theme.space10
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        Text {
            textFormat: Text.PlainText
            text: dialog.title
            font: Theme.title13
            color: Theme.textPrimary
        }

        Item {
            id: square
            objectName: "colorSquare"
            Layout.preferredWidth: Theme.colorSquareSize
            Layout.preferredHeight: Theme.colorSquareSize
            Accessible.ignored: true
            Rectangle {
                anchors.fill: parent
                radius: Theme.radius6
                color: picking.hueColor
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.radius6
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.white }
                    GradientStop { position: 1; color: Theme.withOpacity(Theme.white, 0) }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.radius6
                border.width: Theme.borderWidth
                border.color: Theme.cardStroke
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.withOpacity(Theme.black, 0) }
                    GradientStop { position: 1; color: Theme.black }
                }
            }
            PickerHandle {
                x: picking.saturation * square.width - width / 2
                y: (1 - picking.brightness) * square.height - height / 2
                fill: picking.color
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                function pick(mouse) {
                    picking.pickSaturationBrightness(mouse.x / width, 1 - mouse.y / height)
                }
                onPressed: mouse => pick(mouse)
                onPositionChanged: mouse => pick(mouse)
            }
        }

        Item {
            id: strip
            objectName: "hueStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.hueStripHeight
            Accessible.ignored: true
            // Six runs of the colour wheel, red back to red.
            Row {
                anchors.fill: parent
                Repeater {
                    model: 6
                    Rectangle {
                        id: run
                        required property int index
                        width: parent ? parent.width / 6 : 0
                        height: parent ? parent.height : 0
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Qt.hsva(run.index / 6, 1, 1, 1) }
                            GradientStop { position: 1; color: Qt.hsva((run.index + 1) / 6, 1, 1, 1) }
                        }
                    }
                }
            }
            PickerHandle {
                x: picking.hue * strip.width - width / 2
                anchors.verticalCenter: parent.verticalCenter
                fill: picking.hueColor
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => picking.pickHue(mouse.x / width)
                onPositionChanged: mouse => picking.pickHue(mouse.x / width)
            }
        }

        RowLayout {
            spacing: Theme.space8
            Rectangle {
                objectName: "colorPreview"
                implicitWidth: Theme.wellWidth
                implicitHeight: Theme.wellHeight
                radius: Theme.radius5
                color: picking.color
                border.width: Theme.borderWidth
                border.color: Theme.cardStroke
            }
            TextField {
                id: hexField
                objectName: "hexField"
                Layout.preferredWidth: Theme.hexFieldWidth
                text: picking.hex
                Accessible.name: qsTr("Hex color")
                font: Theme.mono10
                color: Theme.textPrimary
                selectByMouse: true
                leftPadding: Theme.space7
                rightPadding: Theme.space7
                topPadding: Theme.space4
                bottomPadding: Theme.space4
                background: Rectangle {
                    radius: Theme.radius6
                    color: Theme.withOpacity(Theme.black, 0.28)
                    border.width: Theme.borderWidth
                    border.color: hexField.activeFocus ? Theme.focusRing : Theme.cardFill
                }
                // The keyboard's way in: the field holds the focus as the dialog opens, and Enter in it is "OK".
                focus: true
                // A typed colour takes effect when the field is left or Enter is pressed; the field then shows the
                // colour chosen again (anything that is no colour is dropped).
                onEditingFinished: {
                    picking.typeHex(text)
                    text = Qt.binding(() => picking.hex)
                }
                onAccepted: dialog.accept()
                FocusRing { controlRadius: Theme.radius6 }
            }
            Item { Layout.fillWidth: true }
            StudioButton {
                objectName: "colorCancel"
                text: qsTr("Cancel")
                variant: ButtonVariant.Quiet
                compact: true
                onClicked: dialog.close()
            }
            StudioButton {
                objectName: "colorOK"
                text: qsTr("OK")
                variant: ButtonVariant.Primary
                compact: true
                onClicked: dialog.accept()
            }
        }
    }

    component PickerHandle: Rectangle {
        property color fill
        width: Theme.hueStripHeight + Theme.space2
        height: width
        radius: width / 2
        color: fill
        border.width: Theme.focusRingWidth
        border.color: Theme.white
    }
}

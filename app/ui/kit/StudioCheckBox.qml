import QtQuick
import QtQuick.Controls.Basic
import VivadOzuv.Kit

// A check box in the studio's look: a rounded box that fills with the brand's sky colour and a check mark when on,
// its title in the body type beside it.
CheckBox {
    id: control
    font: Theme.body12
    spacing: Theme.space8
    padding: 0
    hoverEnabled: true
    Accessible.name: text
    Accessible.onPressAction: control.toggle()

    indicator: Rectangle {
        implicitWidth: Theme.checkBoxSize
        implicitHeight: Theme.checkBoxSize
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: Theme.radius4
        color: control.checked ? Theme.brandSky : Theme.whiteAt(control.hovered ? 0.12 : 0.08)
        border.width: control.checked ? 0 : Theme.hairline
        border.color: Theme.cardStroke
        Symbol {
            anchors.centerIn: parent
            visible: control.checked
            symbol: "checkmark"
            size: Theme.symbol10
            color: Theme.primaryText
        }
    }
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: Theme.textPrimary
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    FocusRing { controlRadius: Theme.radius4 }
    Keys.onReturnPressed: control.toggle()
    Keys.onEnterPressed: control.toggle()
}

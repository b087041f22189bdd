import QtQuick
import VivadOzuv.Kit

// The store's short message, floating at the top of the window.
Rectangle {
    id: toast
    property string text: ""

    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 14
    radius: height / 2
    color: Theme.backdropMiddle
    border.width: 0.8
    border.color: Theme.cardStroke
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        text: toast.text
        font: Theme.weighted(Theme.caption10, Font.Medium)
        color: Theme.textPrimary
    }
}

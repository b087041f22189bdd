import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit

// The amber one-time note under a card's status, with a close button when the caller lets it be dismissed.
Rectangle {
    id: banner
    required property string text
    property bool dismissible: true
    signal dismissed()

    implicitHeight: row.implicitHeight + 8
    radius: 6
    color: Theme.withOpacity(Theme.brandAmber, 0.07)
    Accessible.role: Accessible.StaticText
    Accessible.name: banner.text

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        spacing: 5
        Symbol {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            name: "exclamationmark.circle"
            size: 8.5
            color: Theme.withOpacity(Theme.brandAmber, 0.9)
        }
        Text {
            Layout.fillWidth: true
            text: banner.text
            wrapMode: Text.Wrap
            font: Theme.caption9
            color: Theme.textSecondary
        }
        CloseButton {
            Layout.alignment: Qt.AlignTop
            visible: banner.dismissible
            side: 13
            glyphSize: 7.5
            help: qsTr("Dismiss this note")
            onClicked: banner.dismissed()
        }
    }
}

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
        // The exclamation mark in a ring, drawn here: the icon theme's versions are filled badges.
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            implicitWidth: 9
            implicitHeight: 9
            radius: 4.5
            color: "transparent"
            border.width: 1
            border.color: Theme.withOpacity(Theme.brandAmber, 0.9)
            Text {
                anchors.centerIn: parent
                text: "!"
                font: Theme.systemFont(6.5, Font.Bold)
                color: Theme.withOpacity(Theme.brandAmber, 0.9)
            }
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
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

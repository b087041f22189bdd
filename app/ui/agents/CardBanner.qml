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

    implicitHeight: row.implicitHeight + Theme.space8
    radius: Theme.radius6
    color: Theme.withOpacity(Theme.brandAmber, 0.07)
    Accessible.role: Accessible.StaticText
    Accessible.name: banner.text

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Theme.space6
        anchors.rightMargin: Theme.space6
        anchors.topMargin: Theme.space4
        anchors.bottomMargin: Theme.space4
        spacing: Theme.space5
        // The exclamation mark in a ring, drawn here: the icon theme's versions are filled badges.
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.space1
            implicitWidth: Theme.warningRingSize
            implicitHeight: Theme.warningRingSize
            radius: width / 2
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
            side: Theme.checkSize
            glyphSize: Theme.symbol7_5
            help: qsTr("Dismiss this note")
            onClicked: banner.dismissed()
        }
    }
}

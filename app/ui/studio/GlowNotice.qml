import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// The line under the studio's header that says why signals do not glow (no compositing manager or no OpenGL); it
// stays, in every room, for as long as what it says holds.
Rectangle {
    id: notice
    required property string text

    implicitHeight: row.implicitHeight + 2 * Theme.space6
    color: Theme.withOpacity(Theme.brandAmber, 0.07)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: notice.text

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Theme.pageMargin
        anchors.rightMargin: Theme.pageMargin
        spacing: Theme.space6
        Symbol {
            symbol: "exclamationmark.triangle.fill"
            size: Theme.symbol10
            color: Theme.brandAmber
        }
        Text {
            objectName: "glowNoticeText"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: notice.text
            wrapMode: Text.Wrap
            font: Theme.caption10
            color: Theme.textSecondary
        }
    }
}

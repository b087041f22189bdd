import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// One road to the phone (Wi-Fi or iCloud): its symbol, title, detail and dot.
CompanionPanel {
    id: row
    required property string symbol
    required property string title
    required property string detail
    required property color tone
    required property bool glows

    inset: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ". " + detail

    RowLayout {
        width: parent.width
        spacing: Theme.space8
        Symbol {
            Layout.preferredHeight: size
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.space1
            Layout.preferredWidth: Theme.symbolColumn
            symbol: row.symbol
            size: Theme.symbol9_5
            color: row.tone
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.space1
            Text {
                textFormat: Text.PlainText
                text: row.title
                font: Theme.weighted(Theme.caption9, Font.DemiBold)
                color: row.glows ? Theme.textPrimary : Theme.textSecondary
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.detail
                font: Theme.caption9
                color: Theme.textTertiary
                wrapMode: Text.Wrap
            }
        }
        StatusDot {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.space4
            Layout.leftMargin: Theme.space4
            color: row.tone
            glowing: row.glows
            size: Theme.smallDotSize
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VivadOzuv.Kit
import VivadOzuv.Studio

// One step of the setup checklist: its symbol (a check once done), title and detail line; the whole rounded
// row takes clicks.
AbstractButton {
    id: row
    required property checklistStep step

    objectName: "checklistStep_" + step.key
    leftPadding: Theme.space9
    rightPadding: Theme.space9
    topPadding: Theme.space6
    bottomPadding: Theme.space6
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: step.title
    Accessible.description: step.accessibleValue
    Accessible.onPressAction: row.clicked()
    ToolTip.visible: hovered
    ToolTip.text: step.help
    ToolTip.delay: 600
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: Theme.radius8
        color: Theme.whiteAt(row.step.done ? 0.018 : 0.045)
        border.width: Theme.borderWidth
        border.color: row.step.done ? Theme.cardFill : Theme.withOpacity(Theme.brandSky, 0.22)
    }

    contentItem: RowLayout {
        spacing: Theme.space7
        Item {
            Layout.preferredWidth: Theme.checkSize
            Layout.preferredHeight: Theme.checkSize
            Symbol {
                anchors.centerIn: parent
                symbol: row.step.done ? "checkmark.circle.fill" : row.step.symbol
                size: Theme.symbol11
                color: row.step.done ? Theme.withOpacity(Theme.brandGreen, 0.72) : Theme.brandSky
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.space1
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.step.title
                font: Theme.weighted(Theme.caption9, Font.DemiBold)
                color: row.step.done ? Theme.textSecondary : Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "stepDetail"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.step.detail
                font: Theme.caption9
                color: Theme.textTertiary
                // A long summary ("Notch, Screen Edge, Window, Cursor") takes a second line rather than lose
                // surfaces off its end; the four rows share the tallest one's height.
                wrapMode: Text.Wrap
                Accessible.name: text
            }
        }
    }
    FocusRing {}
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
}

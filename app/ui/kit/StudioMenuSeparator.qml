import QtQuick
import QtQuick.Controls.Basic
import VivadOzuv.Kit

// The divider between groups of a StudioMenu: a hairline that reads on the menu's dark fill.
MenuSeparator {
    topPadding: Theme.space4
    bottomPadding: Theme.space4
    leftPadding: Theme.space6
    rightPadding: Theme.space6
    contentItem: Rectangle {
        objectName: "divider"
        implicitWidth: Theme.menuWidth - 2 * Theme.space10
        implicitHeight: Theme.hairline
        color: Theme.cardStroke
    }
}

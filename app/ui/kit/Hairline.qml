import QtQuick
import QtQuick.Layouts
import VivadOzuv.Kit

// A faint divider, exactly one point across: a vertical one as tall as offered, a horizontal one as wide.
Rectangle {
    property bool vertical: false
    color: Theme.cardFill
    implicitWidth: Theme.hairline
    implicitHeight: Theme.hairline
    Layout.fillWidth: !vertical
    Layout.fillHeight: vertical
    Layout.maximumWidth: vertical ? Theme.hairline : Infinity
    Layout.maximumHeight: vertical ? Infinity : Theme.hairline
    Accessible.ignored: true
}

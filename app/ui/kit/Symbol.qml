import QtQuick
import QtQuick.Controls.impl
import VivadOzuv.Kit

// A design symbol drawn by its icon from the kit's icon table, tinted in one colour.
Item {
    id: symbol
    required property string name
    property real size: 12
    property color color: Theme.textPrimary

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    // The icon image has a `name` of its own (a theme icon's), so the symbol wraps it instead of extending it.
    IconImage {
        anchors.fill: parent
        source: Kit.symbolSource(symbol.name)
        sourceSize: Qt.size(symbol.size * 2, symbol.size * 2)
        fillMode: Image.PreserveAspectFit
        color: symbol.color
    }
}

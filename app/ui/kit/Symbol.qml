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

    IconImage {
        anchors.fill: parent
        source: Kit.symbolSource(symbol.name)
        color: symbol.color
        sourceSize: Qt.size(symbol.size * 2, symbol.size * 2)
        fillMode: Image.PreserveAspectFit
    }
}

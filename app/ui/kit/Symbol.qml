import QtQuick
import QtQuick.Controls.impl
import VivadOzuv.Kit

// A design symbol drawn by its icon from the kit's icon table, tinted in one colour.
IconImage {
    required property string symbol
    property real size: 12
    source: Kit.symbolSource(symbol)
    width: size
    height: size
    sourceSize: Qt.size(size * 2, size * 2)
    fillMode: Image.PreserveAspectFit
    Accessible.ignored: true
}

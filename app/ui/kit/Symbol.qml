import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import VivadOzuv.Kit

// A design symbol drawn by its icon from the kit's icon table, tinted in one colour.
IconImage {
    required property string symbol
    property real size: 12
    source: Kit.symbolSource(symbol)
    width: size
    height: size
    // Laid out at its drawn size: the image's own size is the doubled source, which would make a row that holds
    // a symbol taller than its text (the selected palette card's bar moved down by that).
    Layout.preferredWidth: size
    Layout.preferredHeight: size
    sourceSize: Qt.size(size * 2, size * 2)
    fillMode: Image.PreserveAspectFit
    Accessible.ignored: true
}

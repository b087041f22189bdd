import QtQuick
import VivadOzuv.Kit

// A small upper-case caption above a group of controls.
Text {
    required property string label
    text: label.toUpperCase()
    font: Theme.weighted(Theme.caption9, Font.DemiBold)
    font.letterSpacing: 1.15
    color: Theme.textTertiary
    Accessible.name: text
}

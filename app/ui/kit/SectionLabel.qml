import QtQuick
import VivadOzuv.Kit

// A small upper-case caption above a group of controls.
Text {
    required property string label
    textFormat: Text.PlainText
    text: label.toUpperCase()
    font.family: Theme.caption9.family
    font.pointSize: Theme.caption9.pointSize
    font.weight: Font.DemiBold
    font.letterSpacing: 1.15
    color: Theme.textTertiary
    Accessible.name: text
}

import QtQuick
import QtQuick.Controls.Basic
import VivadOzuv.Kit

// The small capsule that shows and toggles one glow surface for an event.
AbstractButton {
    id: chip
    required property int surface // a Surface
    // The surface takes part in the chip's event.
    required property bool isOn
    property bool compact: false
    // The surface is switched off in Surfaces, so it cannot glow at all.
    property bool isOffInSurfaces: false
    // Replaces the help text when set (a string).
    property var helpOverride: undefined

    readonly property int look: Kit.chipLook(isOn, isOffInSurfaces) // a ChipLook
    readonly property string help: Kit.chipHelp(surface, isOn, isOffInSurfaces, helpOverride)
    readonly property string accessibleValue: Kit.chipAccessibilityValue(isOn, isOffInSurfaces)
    readonly property string accessibleHint: Kit.chipAccessibilityHint(isOffInSurfaces)
    readonly property color ink: look === ChipLook.On ? Theme.textPrimary : Theme.textTertiary
    readonly property font chipFont: compact ? Theme.caption9 : Theme.caption10

    implicitHeight: Math.max(Theme.chipHeight, content.implicitHeight)
    implicitWidth: content.implicitWidth + 2 * (compact ? Theme.space7 : Theme.space9)
    hoverEnabled: true

    ToolTip.visible: hovered && help.length > 0
    ToolTip.delay: 600
    ToolTip.text: help

    Accessible.role: Accessible.Button
    Accessible.name: Kit.surfaceName(surface)
    // The surface's state, then what a click does where that needs saying.
    Accessible.description: accessibleHint.length > 0 ? accessibleValue + ". " + accessibleHint : accessibleValue
    Accessible.checkable: true
    Accessible.checked: isOn && !isOffInSurfaces
    Accessible.onPressAction: chip.clicked()

    background: Capsule {
        fill: chip.look === ChipLook.On ? Theme.withOpacity(Theme.brandSky, 0.15)
            : chip.look === ChipLook.OffInSurfaces ? Theme.whiteAt(chip.hovered ? 0.07 : 0.015)
            : Theme.whiteAt(chip.hovered ? 0.07 : 0.03)
        stroke: chip.look === ChipLook.On ? Theme.withOpacity(Theme.brandSky, 0.45)
              : chip.look === ChipLook.OffInSurfaces ? Theme.whiteAt(0.22) : Theme.cardFill
        lineWidth: Theme.borderWidth
        dashes: chip.look === ChipLook.OffInSurfaces ? [3, 2.5] : []
    }
    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        Row {
            id: content
            anchors.centerIn: parent
            spacing: Theme.space4
            Symbol {
                symbol: Kit.surfaceSymbol(chip.surface)
                size: Theme.designSize(chip.chipFont)
                color: chip.ink
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: Kit.chipText(chip.surface)
                font: Theme.weighted(chip.chipFont, Font.Medium)
                color: chip.ink
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    PointingCursor { anchors.fill: parent }
    FocusRing {}
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()
}

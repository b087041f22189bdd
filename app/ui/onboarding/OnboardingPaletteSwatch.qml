import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// One palette of the custom agent panel: a small dot in the palette's first colour, ringed in sky while chosen.
AbstractButton {
    id: swatch
    required property string paletteID
    required property string name
    required property var colors
    required property bool isSelected

    implicitWidth: Theme.swatchFrame
    implicitHeight: Theme.swatchFrame
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.onPressAction: swatch.clicked()
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: name

    background: Item {}
    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: Theme.paletteDotSize
            height: Theme.paletteDotSize
            radius: width / 2
            color: Theme.color(swatch.colors.length > 0 ? swatch.colors[0] : "#38BDF8")
        }
        InsideStroke {
            anchors.centerIn: parent
            width: Theme.paletteDotSize
            height: Theme.paletteDotSize
            radius: width / 2
            lineWidth: 0.5
            topColor: Theme.whiteAt(0.4)
        }
        InsideStroke {
            objectName: "ring"
            anchors.centerIn: parent
            width: Theme.paletteRingSize
            height: Theme.paletteRingSize
            radius: Theme.radius8
            lineWidth: 1.4
            visible: swatch.isSelected
            topColor: Theme.withOpacity(Theme.brandSky, 0.9)
        }
    }
    // Only the dot takes the click.
    containmentMask: QtObject {
        function contains(point: point): bool {
            return Math.hypot(point.x - swatch.width / 2, point.y - swatch.height / 2) <= 5.5
        }
    }
    PointingCursor { anchors.fill: parent }
    FocusRing {}
    Keys.onReturnPressed: swatch.clicked()
    Keys.onEnterPressed: swatch.clicked()
}

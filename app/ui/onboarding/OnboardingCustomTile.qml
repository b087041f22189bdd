import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import VivadOzuv.Kit
import VivadOzuv.Onboarding

// The tile for any other harness: a plus on a sky wash, green-checked while some harness of the user's is live.
OnboardingTileFace {
    id: tile
    required property bool hasLiveCustomAgent
    objectName: "customTile"
    title: qsTr("+ Custom")
    badge: hasLiveCustomAgent ? TileBadge.Live : TileBadge.None
    Accessible.name: qsTr("Add your own harness")
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr("Add a harness that is not on this list")

    Item {
        anchors.fill: parent
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 22; y2: 22
                    GradientStop { position: 0; color: Theme.withOpacity(Theme.brandSky, 0.16) }
                    GradientStop { position: 1; color: Theme.whiteAt(0.035) }
                }
                // The plate's corner (6.6) lies within the clip's (6.16) closely enough that no clip is needed.
                PathSvg { path: Kit.roundedRectPathData(22, 22, 6.6) }
            }
        }
        Symbol {
            anchors.centerIn: parent
            symbol: "plus"
            size: Theme.symbol10
            color: Theme.whiteAt(0.9)
        }
        InsideStroke {
            anchors.fill: parent
            radius: 6.16
            lineWidth: 0.7
            topColor: Theme.withOpacity(Theme.brandSky, 0.3)
        }
    }
}

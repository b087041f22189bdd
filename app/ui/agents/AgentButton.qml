import QtQuick
import QtQuick.Controls
import VivadOzuv.Kit

// The studio button with the help text the agent cards give each of their buttons.
StudioButton {
    id: button
    property string help: ""
    ToolTip.visible: hovered && help.length > 0
    ToolTip.delay: 600
    ToolTip.text: help
}

import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Agents
import VivadOzuv.Onboarding

// The tile of one built-in tool: its glyph and short name; named for screen readers by its display name. It
// carries the tool's setup panel, which the step shows while the tile is selected.
OnboardingTileFace {
    id: tile
    required property int tool // an AgentTool: the tile's glyph, its object name and the step's selection
    required property string displayName
    required property setupPanel panel
    objectName: "toolTile_" + AgentLooks.word(tool)
    Accessible.name: displayName
    AgentGlyph { tool: tile.tool }
}

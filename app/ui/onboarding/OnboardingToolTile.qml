import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Agents
import VivadOzuv.Onboarding

// The tile of one built-in tool: its glyph and short name; named for screen readers by its display name. It
// carries the tool's setup panel, which the step shows while the tile is selected.
OnboardingTileFace {
    id: tile
    required property string agent // the tool's raw word: its glyph, the tile's name and the step's selection
    required property int tool // the same tool as an AgentTool: what the setup panel's actions are handed
    required property string displayName
    required property setupPanel panel
    objectName: "toolTile_" + agent
    Accessible.name: displayName
    AgentGlyph { tool: tile.tool }
}

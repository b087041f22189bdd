import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Agents

// The tile of one built-in tool: its glyph and short name; named for screen readers by its display name.
OnboardingTileFace {
    id: tile
    required property string agent
    required property string displayName
    objectName: "toolTile_" + agent
    Accessible.name: displayName
    AgentGlyph { agent: tile.agent }
}

import QtQuick
import QtQuick.Layouts
import VivadOzuv.Studio
import VivadOzuv.Agents

// Every agent tool, the custom harnesses and the shortcuts: the agents module's room body. The frame reads the
// detected tools again on each visit; the cards read their backups and Hermes profiles again.
AgentsRoomBody {
    id: room
    required property StudioFrame frame
    onVisibleChanged: if (visible) AgentActions.cards.refresh()
}

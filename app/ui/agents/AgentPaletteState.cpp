/*
 * Builds the palette state a tool's colour popover reads, comparing palette keys rather than
 * display names to tell whether the tool's own palette is in use.
 */
#include "app/ui/agents/AgentPaletteState.h"

#include "app/core/AgentPalettes.h"
#include "app/core/ModelNames.h"
#include "app/core/PaletteCatalog.h"

namespace vo {

AgentPaletteState agentPaletteState(const ProPreferences& prefs, StudioAgent agent) {
    const std::string override = agentPaletteOverride(prefs, agent);
    const std::string own = defaultAgentPalette(agent);
    return {QString::fromStdString(override), override == own, QString::fromStdString(paletteDisplayName(own))};
}

} // namespace vo

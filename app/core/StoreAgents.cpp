#include "app/core/ProStore.h"
#include "app/core/StringHelpers.h"

#include "app/core/StoreInternal.h"
#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"

namespace vo {

using namespace store;

// ---- Names, rules, palettes ----

std::string ProStore::agentLabel(const std::string& key, std::optional<StudioAgent> agent) const {
    return signalAgentLabel(key, agent, prefs().customAgents);
}

std::string ProStore::rulePaletteID(VeskEventKind event, std::optional<StudioAgent> agent) const {
    return vo::rulePaletteID(prefs(), event, agent);
}

// ---- A hook's glow was shown ----

void ProStore::markAgentHeard(StudioAgent agent) {
    // The first agent ever heard may bring the offer to open at login (which weighs the rest).
    if (agents_->markHeard(agent)) login_->considerNudge();
}

void ProStore::markCustomAgentHeard(const std::string& key) {
    const auto becameLive = agents_->markCustomHeard(key);
    if (!becameLive) return;
    // A failed save keeps its error message on screen.
    if (becameLive->saved) showToast(isolated(becameLive->agent.displayName) + " connected and live.");
    login_->considerNudge();
}

// ---- Custom agents ----

void ProStore::updateCustomAgent(const QString& id, const QString& displayName, const QString& symbolName,
                                 const QString& paletteID, const QStringList& colors) {
    std::vector<std::string> given;
    for (const auto& c : colors) given.push_back(c.toStdString());
    agents_->updateCustom(id.toStdString(), displayName.toStdString(), symbolName.toStdString(),
                          paletteID.toStdString(), given);
}

} // namespace vo

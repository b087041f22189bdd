/*
 * Passes the store's questions on agent names and palettes to shared functions along with the
 * current preferences, and hands edits of custom agents to the registry.
 */
#include "app/core/ProStore.h"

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
    // The vo:: is needed: without it the name would find this member, which hides the free
    // function.
    return vo::rulePaletteID(prefs(), event, agent);
}

// ---- Custom agents ----

void ProStore::updateCustomAgent(const QString& id, const QString& displayName, const QString& symbolName,
                                 const QString& paletteID, const QStringList& colors) {
    // The registry takes standard strings, so the colours are converted one by one in their given
    // order.
    std::vector<std::string> given;
    for (const auto& c : colors) given.push_back(c.toStdString());
    agents_->updateCustom(id.toStdString(), displayName.toStdString(), symbolName.toStdString(),
                          paletteID.toStdString(), given);
}

} // namespace vo

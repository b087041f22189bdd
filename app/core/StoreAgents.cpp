#include "app/core/ProStore.h"
#include "app/core/StringHelpers.h"

#include "app/core/StoreInternal.h"
#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"

#include <algorithm>

namespace vo {

using namespace store;

// ---- Names, rules, palettes ----

std::string ProStore::agentLabel(const std::string& key, std::optional<StudioAgent> agent) const {
    return signalAgentLabel(key, agent, prefs_.customAgents);
}

std::string ProStore::rulePaletteID(VeskEventKind event, std::optional<StudioAgent> agent) const {
    return vo::rulePaletteID(prefs_, event, agent);
}

void ProStore::noteHookSignal(StudioAgent agent) {
    const std::string key = raw(agent);
    // Every hook signal of a connected agent comes here: one that changes nothing writes nothing, and a change is
    // written off the event loop (a burst of signals coalesces into the write under way and one more).
    if (prefs_.connectedAgentIDs.count(key) && !prefs_.pendingRestartAgentIDs.count(key) &&
        !prefs_.wiredViaAskAgentIDs.count(key))
        return;
    updatePrefsInBackground([&](ProPreferences& p) {
        p.connectedAgentIDs.insert(key);
        p.pendingRestartAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
    });
}

void ProStore::markGlowTested() {
    if (prefs_.hasTestedGlow) return;
    updatePrefs([](ProPreferences& p) { p.hasTestedGlow = true; });
}

void ProStore::markAgentHeard(StudioAgent agent) {
    const bool firstVerified = prefs_.verifiedAgentIDs.empty();
    markAgentVerified(agent);
    if (firstVerified && !prefs_.hasShownLoginNudge && !launchAtLoginEnabled_) considerLoginNudge();
}

void ProStore::markCustomAgentHeard(const std::string& key) {
    const std::string slug = agentSlug(key);
    if (slug.empty()) return;
    auto existing = customAgent(slug);
    if (!existing) return;
    const bool wasLive = existing->isLive;
    CustomAgent agent = *existing;
    agent.isLive = true;
    agent.promptCopied = false;
    const CustomAgent normalized = agent.normalized();
    const bool saved = updatePrefs([&](ProPreferences& p) {
        auto it = std::find_if(p.customAgents.begin(), p.customAgents.end(),
                               [&](const CustomAgent& c) { return c.id == slug; });
        if (it != p.customAgents.end()) *it = normalized;
    });
    if (!wasLive) {
        // A failed save keeps its error message on screen.
        if (saved) showToast(isolated(normalized.displayName) + " connected and live.");
        considerLoginNudge();
    }
}

void ProStore::pulseAgentCard(const std::string& key) {
    if (key.empty()) return;
    const std::string token = newUUID();
    pulseTokens_[key] = token;
    if (pulsingAgents_.insert(key).second) emit pulsingAgentsChanged();
    tasks_.after(kPulseSeconds, [this, key, token]() {
        auto it = pulseTokens_.find(key);
        if (it == pulseTokens_.end() || it->second != token) return;
        pulseTokens_.erase(it);
        if (pulsingAgents_.erase(key)) emit pulsingAgentsChanged();
    });
}


} // namespace vo

#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"

#include <algorithm>

namespace vo {

using namespace store;

// MARK: - Names, rules, palettes

std::optional<CustomAgent> ProStore::customAgent(const std::string& id) const
{
    for (const auto& agent : prefs_.customAgents) {
        if (agent.id == id)
            return agent;
    }
    return std::nullopt;
}

EventRule ProStore::eventRule(VeskEventKind event) const
{
    return eventRuleOf(prefs_, event);
}

std::string ProStore::agentLabel(const std::string& key, std::optional<StudioAgent> agent) const
{
    return signalAgentLabel(key, agent, prefs_.customAgents);
}

std::string ProStore::agentPaletteOverride(StudioAgent agent) const
{
    return vo::agentPaletteOverride(prefs_, agent);
}

std::vector<std::string> ProStore::resolvedAgentColors(StudioAgent agent) const
{
    return vo::resolvedAgentColors(prefs_, agent);
}

std::vector<std::string> ProStore::resolvedCustomColors(const CustomAgent& custom) const
{
    return vo::resolvedCustomColors(prefs_, custom);
}

std::string ProStore::rulePaletteID(VeskEventKind event, std::optional<StudioAgent> agent) const
{
    return vo::rulePaletteID(prefs_, event, agent);
}

void ProStore::noteHookSignal(StudioAgent agent)
{
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) {
        p.connectedAgentIDs.insert(key);
        p.pendingRestartAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
    });
}

void ProStore::registerCustomAgentFromURL(const std::string& key, const std::optional<std::string>& name,
                                          const std::optional<std::string>& palette,
                                          const std::optional<std::vector<std::string>>& colors, bool fromHook)
{
    const std::string slug = agentSlug(key);
    if (slug.empty())
        return;
    std::optional<CustomAgent> existing = customAgent(slug);
    if (!name && !fromHook && !existing)
        return;

    CustomAgent agent;
    if (existing) {
        agent = *existing;
        if (fromHook)
            agent.promptCopied = false;
        if (agent.displayName.empty() && name)
            agent.displayName = *name;
    } else {
        agent.id = slug;
        agent.displayName = name ? *name : displayNameFromSlug(slug);
        const auto given = normalizedHexColors(colors.value_or(std::vector<std::string>{}));
        if (given.size() >= 2) {
            agent.paletteID = "custom";
            agent.customColors.assign(given.begin(), given.begin() + std::min<std::size_t>(6, given.size()));
        } else {
            agent.paletteID = palette.value_or("hermes");
            agent.customColors = {"#38BDF8", "#A855F7"};
        }
        agent.symbolName = "terminal";
        agent.isLive = false;
        agent.promptCopied = false;
    }
    const CustomAgent normalized = agent.normalized();
    updatePrefs([&](ProPreferences& p) {
        auto it = std::find_if(p.customAgents.begin(), p.customAgents.end(),
                               [&](const CustomAgent& c) { return c.id == normalized.id; });
        if (it != p.customAgents.end())
            *it = normalized;
        else
            p.customAgents.push_back(normalized);
    });
}


void ProStore::markGlowTested()
{
    if (prefs_.hasTestedGlow)
        return;
    updatePrefs([](ProPreferences& p) { p.hasTestedGlow = true; });
}

void ProStore::markAgentHeard(StudioAgent agent)
{
    const bool firstVerified = prefs_.verifiedAgentIDs.empty();
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) {
        p.verifiedAgentIDs.insert(key);
        p.connectedAgentIDs.insert(key);
        p.pendingRestartAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
    });
    if (firstVerified && !prefs_.hasShownLoginNudge && !launchAtLoginEnabled_)
        considerLoginNudge();
}

void ProStore::markCustomAgentHeard(const std::string& key)
{
    const std::string slug = agentSlug(key);
    if (slug.empty())
        return;
    auto existing = customAgent(slug);
    if (!existing)
        return;
    const bool wasLive = existing->isLive;
    CustomAgent agent = *existing;
    agent.isLive = true;
    agent.promptCopied = false;
    const CustomAgent normalized = agent.normalized();
    const bool saved = updatePrefs([&](ProPreferences& p) {
        auto it = std::find_if(p.customAgents.begin(), p.customAgents.end(),
                               [&](const CustomAgent& c) { return c.id == slug; });
        if (it != p.customAgents.end())
            *it = normalized;
    });
    if (!wasLive) {
        // A failed save keeps its error message on screen.
        if (saved)
            showToast(normalized.displayName + " connected and live.");
        considerLoginNudge();
    }
}

void ProStore::considerLoginNudge()
{
    if (!prefs_.hasCompletedOnboarding || prefs_.hasShownLoginNudge || launchAtLoginEnabled_)
        return;
    tasks_.after(kLoginNudgeDelaySeconds, [this]() {
        const bool enabled = deps_.desktop->isLoginItemEnabled();
        if (enabled != launchAtLoginEnabled_) {
            launchAtLoginEnabled_ = enabled;
            emit launchAtLoginEnabledChanged();
        }
        if (prefs_.hasCompletedOnboarding && !prefs_.hasShownLoginNudge && !launchAtLoginEnabled_ &&
            !showLoginVictoryNudge_) {
            showLoginVictoryNudge_ = true;
            emit showLoginVictoryNudgeChanged();
        }
    });
}

void ProStore::pulseAgentCard(const std::string& key)
{
    if (key.empty())
        return;
    const std::string token = newUUID();
    pulseTokens_[key] = token;
    if (pulsingAgents_.insert(key).second)
        emit pulsingAgentsChanged();
    tasks_.after(kPulseSeconds, [this, key, token]() {
        auto it = pulseTokens_.find(key);
        if (it == pulseTokens_.end() || it->second != token)
            return;
        pulseTokens_.erase(it);
        if (pulsingAgents_.erase(key))
            emit pulsingAgentsChanged();
    });
}


} // namespace vo

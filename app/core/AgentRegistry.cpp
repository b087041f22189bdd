/*
 * Tracks how far each built-in agent and custom harness has come, from connected to live, and
 * which cards pulse. The marks of built-in agents are sets of keys in the preferences: changes go
 * through the keeper's update calls, questions read its current value. Connecting sets marks, a
 * hook signal clears the waiting ones, a shown glow verifies the agent, and disconnecting clears
 * them all. A harness is saved or registered by a signal first, and a shown glow then makes it
 * live. Being live also depends on the outcome of the last signal, which is read through a
 * callback.
 */
#include "app/core/AgentRegistry.h"

#include "app/core/SignalIntake.h"
#include "engine/PulseLog.h"

#include <algorithm>

namespace vo {

namespace {

std::string raw(StudioAgent agent) { return std::string(rawValue(agent)); }

// The iterator points into the list passed in, so it must be used inside the same update and not
// after a push_back, which may move the elements. An unknown id gives end().
auto findByID(std::vector<CustomAgent>& agents, const std::string& id) {
    return std::find_if(agents.begin(), agents.end(), [&](const CustomAgent& c) { return c.id == id; });
}

// A glow that could not be shown takes the agent out of the live ones until its next glow.
bool lastGlowFailed(const LastSignal& last) {
    return last.outcome == DeliveryOutcome::noSurface || last.outcome == DeliveryOutcome::unavailable;
}

} // namespace

AgentRegistry::AgentRegistry(PreferencesKeeper& prefs, HookBridgePort& hooks, TaskScheduler& scheduler,
                             std::function<const std::optional<LastSignal>&()> lastSignal, QObject* parent)
    : QObject(parent), prefs_(prefs), hooks_(hooks), lastSignal_(std::move(lastSignal)), tasks_(scheduler) {
    // Needs prefs_ and hooks_ already set. The signal it emits reaches nobody here, since no one
    // can be connected before the constructor returns; the first values are read through the
    // getters.
    loadConnectedPaths();
    detectedAgents_ = hooks_.detectInstalledAgents();
}

// ---- Built-in agents: changes ----

void AgentRegistry::markConnected(StudioAgent agent, const std::string& configPath, bool legacyCLIDetected) {
    const std::string key = raw(agent);
    prefs_.update([&](ProPreferences& p) {
        p.connectedAgentIDs.insert(key);
        // Set only for tools that read a changed hook after a restart; the mark stays until a hook
        // signal, a verification, clearPendingRestart or a disconnect removes it.
        if (!catalogRow(agent).readsHookAtOnce) p.pendingRestartAgentIDs.insert(key);
        if (legacyCLIDetected)
            p.legacyCLIWarningAgentIDs.insert(key);
        else
            p.legacyCLIWarningAgentIDs.erase(key);
    });
    // An empty path leaves the path known before in place.
    if (!configPath.empty()) {
        connectedPaths_[key] = configPath;
        emit connectedPathsChanged();
    }
    refreshDetected();
}

void AgentRegistry::markWiredViaAsk(StudioAgent agent) {
    const std::string key = raw(agent);
    prefs_.update([&](ProPreferences& p) { p.wiredViaAskAgentIDs.insert(key); });
}

void AgentRegistry::noteHookSignal(StudioAgent agent) {
    const std::string key = raw(agent);
    // Every hook signal of a connected agent comes here: one that changes nothing writes nothing, and a change is
    // written off the event loop (a burst of signals coalesces into the write under way and one more).
    const ProPreferences& now = prefs_.value();
    // True only when the update below would change nothing: connected already, and neither waiting
    // mark set.
    if (now.connectedAgentIDs.count(key) && !now.pendingRestartAgentIDs.count(key) &&
        !now.wiredViaAskAgentIDs.count(key))
        return;
    prefs_.updateInBackground([&](ProPreferences& p) {
        p.connectedAgentIDs.insert(key);
        p.pendingRestartAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
    });
}

// A shown glow proves the whole chain works, so the agent also becomes connected and stops
// waiting, even if markConnected never ran for it.
void AgentRegistry::markVerified(StudioAgent agent) {
    const std::string key = raw(agent);
    prefs_.update([&](ProPreferences& p) {
        p.verifiedAgentIDs.insert(key);
        p.connectedAgentIDs.insert(key);
        p.pendingRestartAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
    });
}

bool AgentRegistry::markHeard(StudioAgent agent) {
    // Must be read before markVerified, which adds the agent and so would make the answer false
    // each time.
    const bool first = prefs().verifiedAgentIDs.empty();
    markVerified(agent);
    return first;
}

void AgentRegistry::clearPendingRestart(StudioAgent agent) {
    const std::string key = raw(agent);
    prefs_.update([&](ProPreferences& p) { p.pendingRestartAgentIDs.erase(key); });
}

void AgentRegistry::clearLegacyCLIWarning(StudioAgent agent) {
    const std::string key = raw(agent);
    prefs_.update([&](ProPreferences& p) { p.legacyCLIWarningAgentIDs.erase(key); });
}

void AgentRegistry::markDisconnected(StudioAgent agent) {
    const std::string key = raw(agent);
    prefs_.update([&](ProPreferences& p) {
        p.connectedAgentIDs.erase(key);
        p.verifiedAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
        p.pendingRestartAgentIDs.erase(key);
        p.legacyCLIWarningAgentIDs.erase(key);
    });
    // Listeners hear of the paths only when one was really removed; the detection is refreshed
    // either way.
    if (connectedPaths_.erase(key)) emit connectedPathsChanged();
    refreshDetected();
}

void AgentRegistry::refreshDetected() {
    detectedAgents_ = hooks_.detectInstalledAgents();
    emit detectedAgentsChanged();
}

void AgentRegistry::loadConnectedPaths() {
    // Built apart and then swapped in whole, so paths of agents no longer connected disappear. A
    // connected agent whose path the bridge cannot give gets no entry.
    std::map<std::string, std::string> paths;
    for (StudioAgent agent : kAllStudioAgents) {
        if (!prefs().connectedAgentIDs.count(raw(agent))) continue;
        if (auto path = hooks_.configPath(agent)) paths[raw(agent)] = *path;
    }
    connectedPaths_ = std::move(paths);
    emit connectedPathsChanged();
}

void AgentRegistry::forgetConnectedPaths() {
    connectedPaths_.clear();
    emit connectedPathsChanged();
}

// ---- Built-in agents: questions ----

bool AgentRegistry::isConnected(StudioAgent agent) const { return prefs().connectedAgentIDs.count(raw(agent)) != 0; }

bool AgentRegistry::isVerified(StudioAgent agent) const { return prefs().verifiedAgentIDs.count(raw(agent)) != 0; }

bool AgentRegistry::isPendingRestart(StudioAgent agent) const {
    return prefs().pendingRestartAgentIDs.count(raw(agent)) != 0;
}

bool AgentRegistry::hasLegacyCLIWarning(StudioAgent agent) const {
    return prefs().legacyCLIWarningAgentIDs.count(raw(agent)) != 0;
}

// Needs the studio enabled, at least one active surface and a verified agent. Only the latest
// signal can then speak against it: if that was another agent's, this one stays live even when its
// own earlier glow failed.
bool AgentRegistry::isLive(StudioAgent agent) const {
    if (!prefs().isEnabled || prefs().activeSurfaces.empty() || !isVerified(agent)) return false;
    const auto& last = lastSignal_();
    if (!last || last->agent != agent) return true;
    return !lastGlowFailed(*last);
}

// The stored mark alone is not enough: it counts only while the agent is neither connected nor
// live, so a stale mark does not show.
bool AgentRegistry::isWiredViaAsk(StudioAgent agent) const {
    return prefs().wiredViaAskAgentIDs.count(raw(agent)) != 0 && !isConnected(agent) && !isLive(agent);
}

std::string AgentRegistry::connectedConfigPath(StudioAgent agent) const {
    if (!isConnected(agent)) return {};
    auto it = connectedPaths_.find(raw(agent));
    if (it == connectedPaths_.end()) return {};
    return hooks_.abbreviatedPath(it->second);
}

int AgentRegistry::connectedCount() const {
    int count = 0;
    // An agent both connected and live is counted once.
    for (StudioAgent agent : kAllStudioAgents) {
        if (isConnected(agent) || isLive(agent)) ++count;
    }
    for (const auto& custom : prefs().customAgents) {
        if (custom.isLive) ++count;
    }
    return count;
}

// ---- Custom agents ----

std::optional<CustomAgent> AgentRegistry::customAgent(const std::string& id) const {
    for (const auto& agent : prefs().customAgents) {
        if (agent.id == id) return agent;
    }
    return std::nullopt;
}

bool AgentRegistry::isCustomLive(const CustomAgent& agent) const {
    if (!prefs().isEnabled || prefs().activeSurfaces.empty() || !agent.isLive) return false;
    const auto& last = lastSignal_();
    // A last signal that belongs to a built-in agent says nothing about a harness.
    if (!last || last->agent) return true;
    // The harness is matched by its display name, ignoring case, so "My Tool" and "my tool" are
    // the same here. A signal with another label leaves this harness live.
    if (QString::fromStdString(last->agentLabel)
            .compare(QString::fromStdString(agent.displayName), Qt::CaseInsensitive) != 0)
        return true;
    return !lastGlowFailed(*last);
}

bool AgentRegistry::isCustomLive(const std::string& id) const {
    const auto agent = customAgent(id);
    return agent && isCustomLive(*agent);
}

std::vector<CustomAgent> AgentRegistry::liveCustomAgents() const {
    std::vector<CustomAgent> out;
    for (const auto& agent : prefs().customAgents) {
        if (isCustomLive(agent)) out.push_back(agent);
    }
    return out;
}

void AgentRegistry::saveCustom(const CustomAgent& agent) {
    const CustomAgent n = agent.normalized();
    // A harness may not take the key of a built-in agent, or one key would name both.
    if (n.id.empty() || studioAgentForKey(n.id)) return;
    prefs_.update([&](ProPreferences& p) {
        auto it = findByID(p.customAgents, n.id);
        if (it == p.customAgents.end()) {
            p.customAgents.push_back(n);
            return;
        }
        // For a harness already stored this is a merge: a name it has is kept, and saving never
        // takes away its live state. Only promptCopied is overwritten; its palette, colours and
        // symbol stay, as updateCustom is the way to change those.
        if (it->displayName.empty()) it->displayName = n.displayName;
        it->isLive = it->isLive || n.isLive;
        it->promptCopied = n.promptCopied;
    });
    if (n.isLive) pulse(n.id);
}

void AgentRegistry::updateCustom(const std::string& id, const std::string& displayName, const std::string& symbolName,
                                 const std::string& paletteID, const std::vector<std::string>& colors) {
    // A harness's colour wells send a change per movement: written when the editing settles.
    prefs_.updateSettling([&](ProPreferences& p) {
        auto it = findByID(p.customAgents, id);
        if (it == p.customAgents.end()) return;
        CustomAgent edited = *it;
        // Unusable input keeps the old value: a blank name, an unknown symbol or fewer than two
        // valid colours change nothing, while the rest of the edit still applies.
        const std::string name = trimmedWhitespace(displayName);
        if (!name.empty()) edited.displayName = prefixCharacters(name, 32);
        const auto& symbols = CustomAgent::symbolNames();
        if (std::find(symbols.begin(), symbols.end(), symbolName) != symbols.end()) edited.symbolName = symbolName;
        edited.paletteID = paletteID;
        const auto valid = normalizedHexColors(colors);
        if (valid.size() >= 2)
            edited.customColors.assign(valid.begin(), valid.begin() + std::min<std::size_t>(6, valid.size()));
        *it = edited.normalized();
    });
}

void AgentRegistry::removeCustom(const std::string& id) {
    prefs_.update(
        [&](ProPreferences& p) { std::erase_if(p.customAgents, [&](const CustomAgent& c) { return c.id == id; }); });
    // Also drops the pulse token, so a timer still running for the removed card finds nothing to
    // do.
    stopPulse(id);
}

void AgentRegistry::markCustomPromptCopied(const std::string& id) {
    prefs_.update([&](ProPreferences& p) {
        if (auto it = findByID(p.customAgents, id); it != p.customAgents.end()) it->promptCopied = true;
    });
}

void AgentRegistry::registerFromURL(const std::string& key, const std::optional<std::string>& name,
                                    const std::optional<std::string>& palette,
                                    const std::optional<std::vector<std::string>>& colors, bool fromHook) {
    const std::string slug = agentSlug(key);
    if (slug.empty()) return;
    std::optional<CustomAgent> existing = customAgent(slug);
    // A bare key in a link registers nothing: a new harness needs a name or must come from a hook,
    // so a mistyped key leaves no record.
    if (!name && !fromHook && !existing) return;
    // The limit stops only new records; with 64 stored, signals of known harnesses still bring
    // theirs up to date.
    if (!existing && prefs().customAgents.size() >= kMostCustomAgentsFromURLs) {
        PulseLog::log("custom agent '" + slug + "' not added: already " + std::to_string(prefs().customAgents.size()) +
                      " custom agents");
        return;
    }

    CustomAgent agent;
    if (existing) {
        // A known harness keeps its look: the palette and colours of the signal are ignored, and
        // its name is used only when none is stored.
        agent = *existing;
        if (fromHook) agent.promptCopied = false;
        if (agent.displayName.empty() && name) agent.displayName = *name;
    } else {
        agent.id = slug;
        agent.displayName = name ? *name : displayNameFromSlug(slug);
        const auto given = normalizedHexColors(colors.value_or(std::vector<std::string>{}));
        // Two valid colours win over a given palette; with one or none the palette is used, and a
        // default pair is stored as its custom colours.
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
    if (existing && *existing == normalized) return; // nothing to write
    prefs_.updateInBackground([&](ProPreferences& p) {
        // Looked up again inside the update, so that the record is replaced if present and no
        // second one with the same id is added.
        auto it = findByID(p.customAgents, normalized.id);
        if (it != p.customAgents.end())
            *it = normalized;
        else
            p.customAgents.push_back(normalized);
    });
}

std::optional<AgentRegistry::BecameLive> AgentRegistry::markCustomHeard(const std::string& key) {
    const std::string slug = agentSlug(key);
    if (slug.empty()) return std::nullopt;
    auto existing = customAgent(slug);
    if (!existing) return std::nullopt;
    // Remembered before the flag is set, since only the change from not live to live is reported.
    const bool wasLive = existing->isLive;
    CustomAgent agent = *existing;
    agent.isLive = true;
    agent.promptCopied = false;
    const CustomAgent normalized = agent.normalized();
    // Also runs for a harness that was already live, which clears its promptCopied mark. A record
    // gone by now is not added again.
    const bool saved = prefs_.update([&](ProPreferences& p) {
        auto it = findByID(p.customAgents, slug);
        if (it != p.customAgents.end()) *it = normalized;
    });
    if (wasLive) return std::nullopt;
    return BecameLive{normalized, saved};
}

// ---- Pulses ----

void AgentRegistry::pulse(const std::string& key) {
    if (key.empty()) return;
    // Each pulse gets a new number, which tells its timer from earlier ones. With pulses at 0 s
    // and 1 s, the timer at 2.2 s finds the second number and leaves the card alone; the one at
    // 3.2 s stops it.
    const std::uint64_t token = nextPulseToken_++;
    pulseTokens_[key] = token;
    // A card already pulsing is only prolonged, without a signal.
    if (pulsingAgents_.insert(key).second) emit pulsingAgentsChanged();
    tasks_.after(kPulseSeconds, [this, key, token]() {
        auto it = pulseTokens_.find(key);
        if (it == pulseTokens_.end() || it->second != token) return;
        stopPulse(key);
    });
}

void AgentRegistry::stopPulse(const std::string& key) {
    pulseTokens_.erase(key);
    if (pulsingAgents_.erase(key)) emit pulsingAgentsChanged();
}

void AgentRegistry::stopPulses() {
    // Running timers are not cancelled but find no token. The counter is not reset, so an old
    // timer cannot match a pulse started later.
    pulseTokens_.clear();
    if (pulsingAgents_.empty()) return;
    pulsingAgents_.clear();
    emit pulsingAgentsChanged();
}

} // namespace vo

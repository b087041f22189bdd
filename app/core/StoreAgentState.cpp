/*
 * Keeps what is known about each built-in agent and answers questions on it. The state is a group
 * of key sets in the preferences, changed through updatePrefs, so one agent can be in several sets
 * at once. Config paths live apart in connectedPaths_ and have their own change signal. The later
 * questions combine these sets with the last signal to tell whether an agent is live and how far
 * setup has come.
 */
#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"

namespace vo {

using namespace store;

// ---- Built-in agents: changes ----

void ProStore::markAgentConnected(StudioAgent agent, const QString& configPath, bool legacyCLIDetected) {
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) {
        p.connectedAgentIDs.insert(key);
        // These two read their hook at once; the others only after one restart.
        if (agent != StudioAgent::claude && agent != StudioAgent::cursor) p.pendingRestartAgentIDs.insert(key);
        // Written both ways, so connecting again without the old CLI clears a warning left from
        // before.
        if (legacyCLIDetected)
            p.legacyCLIWarningAgentIDs.insert(key);
        else
            p.legacyCLIWarningAgentIDs.erase(key);
    });
    // An empty path leaves any path already known for this agent in place.
    if (!configPath.isEmpty()) {
        connectedPaths_[key] = configPath.toStdString();
        emit connectedPathsChanged();
    }
    refreshDetectedAgents();
}

// Records only that the agent was asked; it does not count as connected until markAgentConnected
// or markAgentVerified runs.
void ProStore::markAgentWiredViaAsk(StudioAgent agent) {
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) { p.wiredViaAskAgentIDs.insert(key); });
}

// A verified agent is by definition connected, so both sets get the key and the two waiting states
// end. A legacy CLI warning stays, since a working hook does not settle it.
void ProStore::markAgentVerified(StudioAgent agent) {
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) {
        p.verifiedAgentIDs.insert(key);
        p.connectedAgentIDs.insert(key);
        p.pendingRestartAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
    });
}

void ProStore::clearPendingRestart(StudioAgent agent) {
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) { p.pendingRestartAgentIDs.erase(key); });
}

void ProStore::clearLegacyCLIWarning(StudioAgent agent) {
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) { p.legacyCLIWarningAgentIDs.erase(key); });
}

// The key must leave all five sets; one left in the verified set could still make the agent count
// as live.
void ProStore::markAgentDisconnected(StudioAgent agent) {
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) {
        p.connectedAgentIDs.erase(key);
        p.verifiedAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
        p.pendingRestartAgentIDs.erase(key);
        p.legacyCLIWarningAgentIDs.erase(key);
    });
    // erase returns the number removed, so the signal goes out only when a path was really known.
    if (connectedPaths_.erase(key)) emit connectedPathsChanged();
    refreshDetectedAgents();
}

void ProStore::refreshDetectedAgents() {
    detectedAgents_ = deps_.hooks->detectInstalledAgents();
    emit detectedAgentsChanged();
}

// ---- Built-in agents: questions ----

bool ProStore::isAgentConnected(StudioAgent agent) const { return prefs_.connectedAgentIDs.count(raw(agent)) != 0; }

bool ProStore::isAgentVerified(StudioAgent agent) const { return prefs_.verifiedAgentIDs.count(raw(agent)) != 0; }

bool ProStore::isAgentPendingRestart(StudioAgent agent) const {
    return prefs_.pendingRestartAgentIDs.count(raw(agent)) != 0;
}

bool ProStore::hasLegacyCLIWarning(StudioAgent agent) const {
    return prefs_.legacyCLIWarningAgentIDs.count(raw(agent)) != 0;
}

bool ProStore::isAgentLive(StudioAgent agent) const {
    if (!prefs_.isEnabled || prefs_.activeSurfaces.empty() || !isAgentVerified(agent)) return false;
    // The last signal tells something only about its own agent. With none yet, or one from another
    // agent, verification is enough.
    if (!lastSignal_ || lastSignal_->agent != agent) return true;
    // A deferred or muted glow still leaves the agent live; only having no surface or being
    // unavailable ends that.
    return lastSignal_->outcome != DeliveryOutcome::noSurface && lastSignal_->outcome != DeliveryOutcome::unavailable;
}

// The key can remain in the set after connecting, so the stronger states are ruled out here.
bool ProStore::isAgentWiredViaAsk(StudioAgent agent) const {
    return prefs_.wiredViaAskAgentIDs.count(raw(agent)) != 0 && !isAgentConnected(agent) && !isAgentLive(agent);
}

QString ProStore::connectedConfigPath(StudioAgent agent) const {
    if (!isAgentConnected(agent)) return {};
    auto it = connectedPaths_.find(raw(agent));
    // A connected agent may have no path, as when it was marked connected with an empty one; the
    // answer is then an empty string.
    if (it == connectedPaths_.end()) return {};
    return QString::fromStdString(deps_.hooks->abbreviatedPath(it->second));
}

int ProStore::connectedAgentCount() const {
    int count = 0;
    for (StudioAgent agent : kAllStudioAgents) {
        // One test with "or", so an agent both connected and live counts once.
        if (isAgentConnected(agent) || isAgentLive(agent)) ++count;
    }
    for (const auto& custom : prefs_.customAgents) {
        if (custom.isLive) ++count;
    }
    return count;
}

// Four steps give one point each: surfaces, an agent, the cadence and a glow. With the first three
// done and no glow tested or delivered, the result is 3.
int ProStore::setupProgress() const {
    int done = 0;
    if (!prefs_.activeSurfaces.empty()) ++done;
    if (connectedAgentCount() > 0) ++done;
    if (prefs_.hasConfiguredCadence) ++done;
    if (prefs_.hasTestedGlow || (lastSignal_ && lastSignal_->outcome == DeliveryOutcome::delivered)) ++done;
    return done;
}

bool ProStore::showsSetupChecklist() const {
    // The 4 must match the number of steps in setupProgress, or the checklist would go too early
    // or never.
    return prefs_.hasCompletedOnboarding && !prefs_.hasDismissedSetupChecklist && setupProgress() < 4;
}

// An unknown key gives an invalid QVariant, which callers must tell apart from an agent.
QVariant ProStore::studioAgent(const QString& key) const {
    if (const auto agent = studioAgentForKey(key.toStdString())) return QVariant::fromValue(*agent);
    return {};
}

} // namespace vo

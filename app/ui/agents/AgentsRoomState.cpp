/*
 * Computes the agents room's header from the store on each read and caches nothing. The store's
 * signals are only passed on as changed, which makes QML read the properties again. The button's
 * title is built from connectAllCount, so the two agree for the same store state.
 */
#include "app/ui/agents/AgentsRoomState.h"

#include "app/core/ProStore.h"
#include "app/ui/agents/AgentToasts.h"

namespace vo {

std::set<std::string> connectAllSkippedNow(const ProStore& store) {
    std::set<std::string> live;
    for (StudioAgent agent : kAllStudioAgents) {
        if (store.isAgentLive(agent)) live.insert(std::string(rawValue(agent)));
    }
    return connectAllSkipped(store.prefs().connectedAgentIDs, live, store.prefs().wiredViaAskAgentIDs);
}

AgentsRoomState::AgentsRoomState(ProStore& store, QObject* parent) : QObject(parent), store_(store) {
    for (auto signal : {&ProStore::prefsChanged, &ProStore::lastSignalChanged, &ProStore::detectedAgentsChanged}) {
        connect(&store_, signal, this, &AgentsRoomState::changed);
    }
}

QString AgentsRoomState::summary() const {
    // Live custom agents start the count and live built-in tools are added to it in the loop.
    int live = static_cast<int>(store_.liveCustomAgents().size());
    int wired = 0;
    for (StudioAgent agent : kAllStudioAgents) {
        if (store_.isAgentLive(agent)) ++live;
        if (store_.isAgentConnected(agent)) ++wired;
    }
    // A custom agent counts as wired from the moment its prompt was copied until its isLive flag
    // is set.
    for (const auto& custom : store_.prefs().customAgents) {
        if (custom.promptCopied && !custom.isLive) ++wired;
    }
    return QString::fromStdString(agentsSummary(live, wired));
}

int AgentsRoomState::connectAllCount() const {
    return static_cast<int>(connectAllTargets(store_.detectedAgents(), connectAllSkippedNow(store_)).size());
}

QString AgentsRoomState::connectAllTitle() const {
    return QString::fromStdString(vo::connectAllTitle(connectAllCount()));
}

} // namespace vo

/*
 * Passes the studio's calls on to ProStore, so that callers use these free functions instead of
 * the store's own methods. Only companionSnapshot does more than forward or convert: it gathers
 * the preferences and the state of two optional ports into one value.
 */
#include "app/ui/studio/StudioStoreCalls.h"

namespace vo::studiostore {

void previewSurfaces(ProStore& store) { store.previewSurfaces(); }

void setCadenceConfigured(ProStore& store) { store.setCadenceConfigured(); }

void detectAgentsIntoStore(ProStore& store) { store.refreshDetectedAgents(); }

bool isAgentLive(const ProStore& store, StudioAgent agent) { return store.isAgentLive(agent); }

int connectedAgentCount(const ProStore& store) { return store.connectedAgentCount(); }

std::string surfaceSummary(const ProStore& store) { return store.surfaceSummary().toStdString(); }

void sendTestToPhone(ProStore& store, std::function<void(std::string, std::string)> done) {
    store.companionRoomClosure(std::move(done));
}

CompanionRoomSnapshot companionSnapshot(const ProStore& store) {
    CompanionRoomSnapshot s;
    const ProPreferences& prefs = store.prefs();
    // Only the granted intent reads as true; every other value of pairingIntent gives false.
    s.pairingGranted = prefs.pairingIntent == PairingIntent::granted;
    s.mirrorToPhone = prefs.mirrorToPhone;
    // The store may have no companion and no cloud mirror. The fields of an absent one keep the
    // defaults of CompanionRoomSnapshot.
    if (const CompanionBroadcasterPort* link = store.companion()) {
        s.pairedPhones = link->pairedPhones();
        s.discoveredPhones = link->discoveredPhones();
        s.localNetworkDenied = link->localNetworkDenied();
        s.isBrowsing = link->isBrowsing();
        s.lastBroadcastAt = link->lastBroadcastAt();
    }
    if (const CloudMirrorPort* mirror = store.cloudMirror()) {
        s.cloudState = mirror->state();
        s.schemaState = mirror->schemaState();
        s.cloudStatusText = mirror->statusText();
    }
    return s;
}

} // namespace vo::studiostore

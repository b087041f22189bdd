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

// The mirror's status line from its state, for mirrors that publish no line of their own.
static std::string cloudStatusLine(CloudMirrorState state, CloudSchemaState schema) {
    switch (state) {
    case CloudMirrorState::unavailableUnsigned: return "Available in iCloud-entitled builds only";
    case CloudMirrorState::checking: return "Checking iCloud…";
    case CloudMirrorState::noAccount: return "Sign in to iCloud to mirror away from Wi-Fi";
    case CloudMirrorState::error: return "iCloud could not be reached";
    case CloudMirrorState::ready:
        if (schema == CloudSchemaState::recordTypeMissing || schema == CloudSchemaState::indexMissing)
            return "iCloud sync needs one CloudKit Console schema deploy.";
        return "Ready — reaches your iPhone even when locked or on 5G";
    }
    return {};
}

CompanionRoomSnapshot companionSnapshot(const ProStore& store) {
    CompanionRoomSnapshot s;
    const ProPreferences& prefs = store.prefs();
    s.pairingGranted = prefs.pairingIntent == PairingIntent::granted;
    s.mirrorToPhone = prefs.mirrorToPhone;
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
        s.cloudStatusText = cloudStatusLine(s.cloudState, s.schemaState);
    }
    return s;
}

} // namespace vo::studiostore

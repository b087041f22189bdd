#include "app/ui/studio/StudioStoreCalls.h"

namespace vo::studiostore {

void previewSurfaces(ProStore&) {}

void setCadenceConfigured(ProStore&) {}

void detectAgentsIntoStore(ProStore&) {}

bool isAgentLive(const ProStore&, StudioAgent) { return false; }

int connectedAgentCount(const ProStore& store) { return static_cast<int>(store.prefs().connectedAgentIDs.size()); }

void sendTestToPhone(ProStore& store, std::function<void(std::string, std::string)> done)
{
    store.companionRoomClosure(std::move(done));
}

CompanionRoomSnapshot companionSnapshot(const ProStore& store)
{
    CompanionRoomSnapshot s;
    const ProPreferences& prefs = store.prefs();
    s.pairingGranted = prefs.pairingIntent == PairingIntent::granted;
    s.mirrorToPhone = prefs.mirrorToPhone;
    if (const CompanionBroadcasterPort* link = store.companion()) {
        s.pairedPhones = link->pairedPhones();
        s.discoveredPhones = link->discoveredPhones();
        s.localNetworkDenied = link->localNetworkDenied();
    }
    if (const CloudMirrorPort* mirror = store.cloudMirror()) {
        s.cloudState = mirror->state();
        s.schemaState = mirror->schemaState();
    }
    return s;
}

} // namespace vo::studiostore

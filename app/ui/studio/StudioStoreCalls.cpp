#include "app/ui/studio/StudioStoreCalls.h"

#include "app/core/ModelNames.h"

namespace vo::studiostore {

void previewSurfaces(ProStore&) {}

void setCadenceConfigured(ProStore&) {}

void detectAgentsIntoStore(ProStore&) {}

bool isAgentLive(const ProStore&, StudioAgent) { return false; }

int connectedAgentCount(const ProStore& store) { return static_cast<int>(store.prefs().connectedAgentIDs.size()); }

std::string surfaceSummary(const ProStore& store)
{
    const SurfaceSet& active = store.prefs().activeSurfaces;
    if (active.empty())
        return "No surface selected";
    if (active.size() == 4)
        return "All four surfaces";
    std::string text;
    for (AuraSurface s : {AuraSurface::notch, AuraSurface::bezel, AuraSurface::window, AuraSurface::pointer}) {
        if (!active.count(s))
            continue;
        if (!text.empty())
            text += " + ";
        text += surfaceName(s);
    }
    return text;
}

void sendTestToPhone(ProStore& store, std::function<void(std::string, std::string)> done)
{
    store.companionRoomClosure(std::move(done));
}

// The mirror's status line from its state, for mirrors that publish no line of their own.
static std::string cloudStatusLine(CloudMirrorState state, CloudSchemaState schema)
{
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
        s.cloudStatusText = cloudStatusLine(s.cloudState, s.schemaState);
    }
    return s;
}

} // namespace vo::studiostore

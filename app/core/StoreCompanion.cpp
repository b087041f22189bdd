/*
 * Joins the store to the phone over two paths, the local link in deps_.companion and the cloud
 * mirror. Pairing consent and the mirror setting are saved in the preferences first, and the link
 * is then started or stopped to match. Presence and the hello frame describe this computer from
 * the same preferences. The status texts are built from the current state of both paths whenever
 * they are asked for, so nothing here caches them.
 */
#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "app/core/DeliveryPolicy.h"

namespace vo {

using namespace store;

void ProStore::shutdownCompanion() {
    // The last presence goes out before the heartbeat is cancelled and the local link stops.
    deps_.cloudMirror->publishPresence();
    deps_.cloudMirror->cancelPresenceHeartbeat();
    deps_.companion->stop();
}


void ProStore::startCompanionLink() {
    deps_.companion->startBrowsing();
    deps_.cloudMirror->start();
    // Presence follows the start of the mirror that carries it.
    publishPresence();
}

void ProStore::grantPairing() {
    prefsKeeper_->update([](ProPreferences& p) { p.pairingIntent = PairingIntent::granted; });
    // Consent is saved even while the companion is disabled; only the link waits for it to be
    // enabled.
    if (isCompanionEnabled()) startCompanionLink();
}

// Switching on also grants pairing, but switching off does not withdraw it. Off goes through
// restartCompanion because an open companion room may still need the link.
void ProStore::setMirrorToPhone(bool on) {
    prefsKeeper_->update([&](ProPreferences& p) {
        p.mirrorToPhone = on;
        if (on) p.pairingIntent = PairingIntent::granted;
    });
    if (!on)
        restartCompanion();
    else if (isCompanionEnabled())
        startCompanionLink();
}

int ProStore::sendLinkTest() {
    const int pinged = deps_.companion->sendTestPing();
    // The ready channels choose the message; the ping count only fills in its number, so 1 gives
    // "your iPhone" and 2 gives "2 iPhones".
    if (deps_.companion->readyChannelCount() > 0) {
        showToast(pinged == 1 ? std::string("Link test sent to your iPhone.")
                              : "Link test sent to " + std::to_string(pinged) + " iPhones.");
    } else {
        const auto schema = deps_.cloudMirror->schemaState();
        // A ready mirror is not enough for the promise of cloud delivery: its record type and
        // index must not be known as missing.
        if (deps_.cloudMirror->state() == CloudMirrorState::ready && schema != CloudSchemaState::recordTypeMissing &&
            schema != CloudSchemaState::indexMissing) {
            showToast("No iPhone on Wi-Fi — cloud sync is active, so it still reaches your iPhone when it is away.");
        } else {
            showToast("No iPhone found on Wi-Fi — open Vivad Ozuv on your iPhone on the same Wi-Fi.");
        }
    }
    return pinged;
}

// Grants pairing before the test glow, so the link can already be starting when the glow is sent.
// `done` may be empty.
void ProStore::companionRoomClosure(std::function<void(std::string, std::string)> done) {
    if (prefs().pairingIntent != PairingIntent::granted) grantPairing();
    iPhoneLinkTestGlow(true);
    // With a phone already discovered, `done` runs before this function returns; otherwise it runs
    // once after the wait. The status is read at that moment, so a phone found meanwhile shows in
    // it.
    if (!deps_.companion->discoveredPhones().empty()) {
        if (done) done(wifiStatus(), iCloudStatus());
        return;
    }
    tasks_.after(kPhoneTestWaitSeconds, [this, done = std::move(done)]() {
        if (done) done(wifiStatus(), iCloudStatus());
    });
}

void ProStore::sendTestToPhone() {
    companionRoomClosure([this](std::string wifi, std::string iCloud) {
        emit sendTestToPhoneFinished(QString::fromStdString(wifi), QString::fromStdString(iCloud));
    });
}

// ---- Companion ----

std::vector<std::string> ProStore::activeSurfaceNames() const {
    std::vector<std::string> names;
    for (AuraSurface s : requestedSurfaces(prefs().activeSurfaces)) names.push_back(raw(s));
    return names;
}

void ProStore::restartCompanion() {
    // Enabled and granted are both required, and then either mirroring or an open companion room
    // is reason enough. With mirroring off and the room open, the link keeps running.
    if (isCompanionEnabled() && prefs().pairingIntent == PairingIntent::granted &&
        (prefs().mirrorToPhone || isViewingCompanionRoom_)) {
        deps_.companion->startBrowsing();
        deps_.cloudMirror->start();
    } else {
        deps_.companion->stop();
    }
}

void ProStore::publishPresence() {
    // The agent number is the size of the connected set of built-in agents; live custom agents,
    // which connectedAgentCount includes, are not in it.
    deps_.cloudMirror->updatePresence(prefs().macID, macDisplayName(), deps_.info.version, deps_.info.build,
                                      static_cast<int>(prefs().connectedAgentIDs.size()), activeSurfaceNames());
}

std::string ProStore::macDisplayName() const {
    // Trimmed first, so a name made only of spaces also falls back to the process host name.
    const std::string name = trimmedWhitespace(deps_.desktop->localizedHostName());
    if (!name.empty()) return name;
    return deps_.desktop->processHostName();
}

CompanionControlFrame ProStore::helloFrame() const {
    CompanionControlFrame frame;
    frame.v = 1;
    frame.kind = CompanionControlKind::hello;
    frame.macID = prefs().macID;
    frame.macName = macDisplayName();
    frame.agents = static_cast<int>(prefs().connectedAgentIDs.size());
    frame.surfaces = activeSurfaceNames();
    // Version and build are never sent empty; "1.0" and "1" take their place.
    frame.appVersion = deps_.info.version.empty() ? std::string("1.0") : deps_.info.version;
    frame.build = deps_.info.build.empty() ? std::string("1") : deps_.info.build;
    // A new nonce for every frame, so two hellos with otherwise equal contents still differ.
    frame.nonce = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    frame.sentAtEpoch = wallNow();
    return frame;
}

void ProStore::handlePhonePaired(const PairedPhone& phone) {
    // The first pairing ever also switches mirroring on. Later pairings leave that setting alone,
    // so a user who switched it off keeps it off.
    if (!prefs().hasEverPairedPhone) {
        const bool saved = prefsKeeper_->update([](ProPreferences& p) {
            p.hasEverPairedPhone = true;
            p.mirrorToPhone = true;
        });
        if (isCompanionEnabled()) startCompanionLink();
        // Stamped here too, so a second pairing soon after does not publish presence again.
        lastPresenceRefreshAt_ = now();
        deps_.cloudMirror->publishPresence();
        // A failed save keeps its error message on screen.
        if (saved) showToast("Paired with " + phone.name + " · Wi-Fi");
        return;
    }
    // A phone that reconnects often causes at most one publish per interval; with no stamp yet it
    // publishes at once.
    if (!lastPresenceRefreshAt_ || now() - *lastPresenceRefreshAt_ >= kPresenceRefreshSeconds) {
        lastPresenceRefreshAt_ = now();
        deps_.cloudMirror->publishPresence();
    }
    // Matches by wording: a toast that no phone was found is outdated now. Changing the "No
    // iPhone" texts in sendLinkTest would leave them on screen after pairing.
    if (toast_ && toast_->find("No iPhone") != std::string::npos) {
        toastToken_ = newUUID();
        setToast(std::nullopt);
    }
}

QString ProStore::wifiStatusText() const { return QString::fromStdString(wifiStatus()); }

// The checks run from blocker to progress: discovery denied, then an open channel, then phones
// merely found. An open channel with a paired phone and a measured 12 ms ends in " · 12 ms";
// without a measurement that part is left out. Only the first paired phone is named.
std::string ProStore::wifiStatus() const {
    const auto& c = *deps_.companion;
    if (c.localNetworkDenied()) return "Wi-Fi: local network discovery is off (avahi-daemon is not running).";
    const auto paired = c.pairedPhones();
    if (c.readyChannelCount() > 0) {
        if (paired.empty()) return "Wi-Fi: link open — test pulse sent.";
        std::string line = "Wi-Fi: delivered to " + paired.front().name;
        if (paired.front().rttMs) line += " · " + std::to_string(*paired.front().rttMs) + " ms";
        return line;
    }
    const auto found = c.discoveredPhones();
    if (found.empty()) return "Wi-Fi: no iPhone found — open Vivad Ozuv on your iPhone on the same Wi-Fi.";
    const std::string count = found.size() == 1 ? std::string("1 iPhone") : std::to_string(found.size()) + " iPhones";
    return "Wi-Fi: found " + count + " — open Vivad Ozuv on iPhone to finish the pair.";
}

QString ProStore::iCloudStatusText() const { return QString::fromStdString(iCloudStatus()); }

std::string ProStore::iCloudStatus() const {
    switch (deps_.cloudMirror->state()) {
    case CloudMirrorState::ready: {
        // The schema is looked at only in the ready state, where a missing record type or index
        // still prevents delivery.
        const auto schema = deps_.cloudMirror->schemaState();
        if (schema == CloudSchemaState::recordTypeMissing || schema == CloudSchemaState::indexMissing)
            return "Cloud sync: needs its record types deployed once.";
        return "Cloud sync: active — away-from-desk delivery works.";
    }
    case CloudMirrorState::unavailableUnsigned: return "Cloud sync: not available on Linux.";
    case CloudMirrorState::checking: return "Cloud sync: checking…";
    case CloudMirrorState::noAccount: return "Cloud sync: sign in to reach the iPhone away from Wi-Fi.";
    case CloudMirrorState::error: return "Cloud sync: unavailable right now.";
    }
    // Reached only by a value outside the listed states; the switch has no default.
    return "Cloud sync: unavailable right now.";
}


} // namespace vo

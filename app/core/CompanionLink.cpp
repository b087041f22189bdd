/*
 * Keeps the phone link in step with the stored preferences over two channels, a local-network
 * broadcaster and a cloud mirror. Pairing consent, mirroring and the open phone room decide
 * whether the broadcaster browses. The owner's calls go down to both ports; the broadcaster
 * reports back through callbacks that turn into Qt signals, toasts and preference updates.
 * Preferences are updated before the link starts, because the presence record and the hello frame
 * are built from them.
 */
#include "app/core/CompanionLink.h"

#include "app/core/DeliveryPolicy.h"
#include "engine/Text.h"

#include <QPointer>
#include <QUuid>

#include <chrono>

namespace vo {

CompanionLink::CompanionLink(PreferencesKeeper& prefs, CompanionBroadcasterPort& companion,
                             CloudMirrorPort& cloudMirror, const DesktopPort& desktop, AppInfo info,
                             TaskScheduler& scheduler, const MediaClock& clock, CompanionLinkHost host, QObject* parent)
    : QObject(parent), prefs_(prefs), companion_(companion), cloudMirror_(cloudMirror), desktop_(desktop),
      info_(std::move(info)), clock_(clock), host_(std::move(host)), tasks_(scheduler) {
    wireCallbacks();
}

CompanionLink::~CompanionLink() {
    // A waiting phone test holds a bare pointer to this object, so it is cancelled before the
    // members go. The ports are held by reference and must outlive this object, since the lines
    // below still write to the broadcaster.
    tasks_.cancelAll();
    companion_.helloProvider = nullptr;
    companion_.onPhonePaired = nullptr;
    companion_.onAcknowledged = nullptr;
    companion_.onChanged = nullptr;
}

void CompanionLink::wireCallbacks() {
    // The broadcaster may call back after this object is gone: each callback checks a guarded pointer first.
    QPointer<CompanionLink> self(this);
    companion_.helloProvider = [self]() {
        // The provider has to return a frame even without its link, so it falls back to one that
        // carries only version, kind and time.
        if (!self) {
            CompanionControlFrame frame;
            frame.v = 1;
            frame.kind = CompanionControlKind::hello;
            using namespace std::chrono;
            frame.sentAtEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
            return frame;
        }
        return self->helloFrame();
    };
    companion_.onPhonePaired = [self](const PairedPhone& phone) {
        if (self) self->phonePaired(phone);
    };
    companion_.onAcknowledged = [self](const std::string& id) {
        if (self) emit self->acknowledged(id);
    };
    companion_.onChanged = [self]() {
        if (self) emit self->stateChanged();
    };
}

// Only records the flag and signals a real change. The link itself follows when restart() or
// awake() next reads the flag.
void CompanionLink::setViewingRoom(bool value) {
    if (isViewingRoom_ == value) return;
    isViewingRoom_ = value;
    emit viewingRoomChanged();
}

// Checks neither consent nor isEnabled(); the callers do that first. Unlike restart(), it also
// rebuilds the presence record from current preferences.
void CompanionLink::start() {
    companion_.startBrowsing();
    cloudMirror_.start();
    publishPresence();
}

void CompanionLink::startIfWanted() {
    if (prefs().pairingIntent == PairingIntent::granted && prefs().mirrorToPhone && isEnabled()) start();
}

// An open phone room stands in for mirroring but not for consent. The else branch stops only the
// broadcaster, as the mirror's port offers no stop.
void CompanionLink::restart() {
    if (isEnabled() && prefs().pairingIntent == PairingIntent::granted && (prefs().mirrorToPhone || isViewingRoom_)) {
        companion_.startBrowsing();
        cloudMirror_.start();
    } else {
        companion_.stop();
    }
}

void CompanionLink::awake() {
    if (prefs().pairingIntent == PairingIntent::granted && (prefs().mirrorToPhone || isViewingRoom_)) {
        // Stopping first makes the broadcaster begin a new browse instead of carrying on with the
        // one from before the pause.
        companion_.stop();
        companion_.startBrowsing();
    }
    cloudMirror_.publishPresence();
}

void CompanionLink::shutdown() {
    cloudMirror_.publishPresence();
    cloudMirror_.cancelPresenceHeartbeat();
    companion_.stop();
}

void CompanionLink::reset() {
    companion_.stop();
    cloudMirror_.cancelPresenceHeartbeat();
    setViewingRoom(false);
}

// Consent is stored even when the companion is disabled in this build; only the start depends on
// that.
void CompanionLink::grantPairing() {
    prefs_.update([](ProPreferences& p) { p.pairingIntent = PairingIntent::granted; });
    if (isEnabled()) start();
}

// Switching on implies consent, but switching off leaves consent granted. restart() can therefore
// keep the link running while the phone room is open.
void CompanionLink::setMirrorToPhone(bool on) {
    prefs_.update([&](ProPreferences& p) {
        p.mirrorToPhone = on;
        if (on) p.pairingIntent = PairingIntent::granted;
    });
    if (!on)
        restart();
    else if (isEnabled())
        start();
}

int CompanionLink::sendLinkTest() {
    const int pinged = companion_.sendTestPing();
    if (companion_.readyChannelCount() > 0) {
        host_.toast(pinged == 1 ? std::string("Link test sent to your iPhone.")
                                : "Link test sent to " + std::to_string(pinged) + " iPhones.");
    } else {
        const auto schema = cloudMirror_.schemaState();
        // Only the two missing-schema states rule the cloud out; an unknown or transient schema
        // still counts as active once the mirror is ready.
        if (cloudMirror_.state() == CloudMirrorState::ready && schema != CloudSchemaState::recordTypeMissing &&
            schema != CloudSchemaState::indexMissing) {
            host_.toast("No iPhone on Wi-Fi — cloud sync is active, so it still reaches your iPhone when it is away.");
        } else {
            host_.toast("No iPhone found on Wi-Fi — open Vivad Ozuv on your iPhone on the same Wi-Fi.");
        }
    }
    return pinged;
}

// With a phone already discovered, done runs before this method returns; otherwise it runs once
// after 1.5 seconds, found or not. The status lines are read at that moment, so they reflect what
// the wait turned up. If this object is destroyed during the wait, done is not called.
void CompanionLink::phoneTest(std::function<void(std::string, std::string)> done) {
    if (prefs().pairingIntent != PairingIntent::granted) grantPairing();
    host_.testGlow(true);
    if (!companion_.discoveredPhones().empty()) {
        if (done) done(wifiStatus(), cloudStatus());
        return;
    }
    tasks_.after(kPhoneTestWaitSeconds, [this, done = std::move(done)]() {
        if (done) done(wifiStatus(), cloudStatus());
    });
}

// The fixed order from requestedSurfaces() makes the hello frame and the presence record list the
// same surfaces alike.
std::vector<std::string> CompanionLink::activeSurfaceNames() const {
    std::vector<std::string> names;
    for (AuraSurface s : requestedSurfaces(prefs().activeSurfaces)) names.emplace_back(rawValue(s));
    return names;
}

// Hands the mirror fresh facts. The mirror's own publishPresence() only repeats the record it
// already has, so changed preferences reach the phone's record through here.
void CompanionLink::publishPresence() {
    cloudMirror_.updatePresence(prefs().macID, displayName(), info_.version, info_.build,
                                static_cast<int>(prefs().connectedAgentIDs.size()), activeSurfaceNames());
}

// A desktop name that is empty or only whitespace gives way to the process host name.
std::string CompanionLink::displayName() const {
    const std::string name = trimmedWhitespace(desktop_.localizedHostName());
    if (!name.empty()) return name;
    return desktop_.processHostName();
}

CompanionControlFrame CompanionLink::helloFrame() const {
    CompanionControlFrame frame;
    frame.v = 1;
    frame.kind = CompanionControlKind::hello;
    frame.macID = prefs().macID;
    frame.macName = displayName();
    frame.agents = static_cast<int>(prefs().connectedAgentIDs.size());
    frame.surfaces = activeSurfaceNames();
    frame.appVersion = info_.version.empty() ? std::string("1.0") : info_.version;
    frame.build = info_.build.empty() ? std::string("1") : info_.build;
    // A new identifier for each frame, so two hellos with otherwise equal content still differ.
    frame.nonce = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    frame.sentAtEpoch = host_.wallNow();
    return frame;
}

// The first pairing ever turns mirroring on and starts the link. Later pairings leave the
// preference alone, so a user who switched mirroring off keeps it off.
void CompanionLink::phonePaired(const PairedPhone& phone) {
    const double now = clock_.now();
    if (!prefs().hasEverPairedPhone) {
        const bool saved = prefs_.update([](ProPreferences& p) {
            p.hasEverPairedPhone = true;
            p.mirrorToPhone = true;
        });
        if (isEnabled()) start();
        lastPresenceRefreshAt_ = now;
        cloudMirror_.publishPresence();
        // A failed save keeps its error message on screen.
        if (saved) host_.toast("Paired with " + phone.name + " · Wi-Fi");
        return;
    }
    // Unset until the first pairing of this run, which therefore publishes. After a publish at
    // 1000 s, a pairing at 1200 s is skipped and one at 1300 s publishes again.
    if (!lastPresenceRefreshAt_ || now - *lastPresenceRefreshAt_ >= kPresenceRefreshSeconds) {
        lastPresenceRefreshAt_ = now;
        cloudMirror_.publishPresence();
    }
    // A phone answered: the note that none was found no longer holds.
    host_.withdrawToast("No iPhone");
}

// Checks run from the most blocking cause to the least: discovery denied, a ready channel, then
// phones merely found. Only the first paired phone is named, with its round trip when measured, as
// in "delivered to iPhone · 12 ms".
std::string CompanionLink::wifiStatus() const {
    if (companion_.localNetworkDenied()) return "Wi-Fi: local network discovery is off (avahi-daemon is not running).";
    const auto paired = companion_.pairedPhones();
    if (companion_.readyChannelCount() > 0) {
        if (paired.empty()) return "Wi-Fi: link open — test pulse sent.";
        std::string line = "Wi-Fi: delivered to " + paired.front().name;
        if (paired.front().rttMs) line += " · " + std::to_string(*paired.front().rttMs) + " ms";
        return line;
    }
    const auto found = companion_.discoveredPhones();
    if (found.empty()) return "Wi-Fi: no iPhone found — open Vivad Ozuv on your iPhone on the same Wi-Fi.";
    const std::string count = found.size() == 1 ? std::string("1 iPhone") : std::to_string(found.size()) + " iPhones";
    return "Wi-Fi: found " + count + " — open Vivad Ozuv on iPhone to finish the pair.";
}

std::string CompanionLink::cloudStatus() const {
    switch (cloudMirror_.state()) {
    case CloudMirrorState::ready: {
        const auto schema = cloudMirror_.schemaState();
        if (schema == CloudSchemaState::recordTypeMissing || schema == CloudSchemaState::indexMissing)
            return "Cloud sync: needs its record types deployed once.";
        return "Cloud sync: active — away-from-desk delivery works.";
    }
    case CloudMirrorState::unavailableUnsigned: return "Cloud sync: not available on Linux.";
    case CloudMirrorState::checking: return "Cloud sync: checking…";
    case CloudMirrorState::noAccount: return "Cloud sync: sign in to reach the iPhone away from Wi-Fi.";
    case CloudMirrorState::error: return "Cloud sync: unavailable right now.";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "Cloud sync: unavailable right now.";
}

} // namespace vo

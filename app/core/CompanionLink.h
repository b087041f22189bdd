#pragma once
#include "app/core/CompanionPort.h"
#include "app/core/PreferencesKeeper.h"
#include "app/core/StorePorts.h"
#include "platform/MediaClock.h"
#include "platform/TaskGroup.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// What the phone link asks of its owner.
struct CompanionLinkHost {
    std::function<void(const std::string&)> toast;
    // Takes the toast off the screen when the one showing contains the text.
    std::function<void(const std::string&)> withdrawToast;
    // Plays the phone test's glow, mirrored to the phone (waiting for one to be found when asked).
    std::function<void(bool awaitDiscovery)> testGlow;
    std::function<double()> wallNow; // seconds since 1970
};

// The link to the phone: pairing consent and mirroring, starting and stopping the local-network link and the cloud
// mirror, the presence record the phone reads, the hello frame, a phone's pairing, the link test and the status
// lines of the phone room. It owns the callbacks it sets on the broadcaster (cleared when it goes).
class CompanionLink : public QObject {
    Q_OBJECT
public:
    // After a pairing, the presence record is published again only once this long has passed.
    static constexpr double kPresenceRefreshSeconds = 300.0;
    // The phone test answers at once when a phone is known, else after this long.
    static constexpr double kPhoneTestWaitSeconds = 1.5;

    CompanionLink(PreferencesKeeper& prefs, CompanionBroadcasterPort& companion, CloudMirrorPort& cloudMirror,
                  const DesktopPort& desktop, AppInfo info, TaskScheduler& scheduler, const MediaClock& clock,
                  CompanionLinkHost host, QObject* parent = nullptr);
    ~CompanionLink() override;

    bool isEnabled() const { return info_.companionEnabled; }
    // The phone room is open: the link runs while it is, even without mirroring.
    bool isViewingRoom() const { return isViewingRoom_; }
    void setViewingRoom(bool value);

    // At launch: the link starts when the user paired and mirrors.
    void startIfWanted();
    // The link runs or stops, as consent, mirroring and the phone room say.
    void restart();
    // Awake and unlocked again: the link picks up where it was.
    void awake();
    // Quitting: the presence record says so, the link closes.
    void shutdown();
    // Back to first run: the link stops, the phone room counts as closed.
    void reset();

    void grantPairing();
    void setMirrorToPhone(bool on);
    // Pings every ready phone and says on screen what happened; answers how many were pinged.
    int sendLinkTest();
    // The phone room's test: consent, a mirrored glow, then `done` with the Wi-Fi and cloud status lines.
    void phoneTest(std::function<void(std::string, std::string)> done);

    void publishPresence();
    CompanionControlFrame helloFrame() const;
    void phonePaired(const PairedPhone& phone);
    // This machine's name as the phone shows it.
    std::string displayName() const;
    std::string wifiStatus() const;
    std::string cloudStatus() const;

signals:
    // The discovered or paired phones, browsing, access or delivery note changed.
    void stateChanged();
    // The phone acknowledged a packet.
    void acknowledged(const std::string& packetID);
    void viewingRoomChanged();

private:
    void start();
    void wireCallbacks();
    const ProPreferences& prefs() const { return prefs_.value(); }
    std::vector<std::string> activeSurfaceNames() const;

    PreferencesKeeper& prefs_;
    CompanionBroadcasterPort& companion_;
    CloudMirrorPort& cloudMirror_;
    const DesktopPort& desktop_;
    AppInfo info_;
    const MediaClock& clock_;
    CompanionLinkHost host_;
    TaskGroup tasks_;
    bool isViewingRoom_ = false;
    std::optional<double> lastPresenceRefreshAt_; // monotonic seconds
};

} // namespace vo

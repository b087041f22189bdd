#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/CompanionWire.h"

// What the store needs of the phone companion: the local-network broadcaster and the iCloud mirror. The two wire
// values it builds (the mirrored signal packet and the hello frame) are the shared module's. The application wires
// the companion's real objects in here; the stand-ins below serve builds and tests without them.
namespace vo {

// A phone seen on the link.
struct PairedPhone {
    std::string id; // service name
    std::string name;
    std::string phoneID;
    std::optional<int> rttMs;
    double lastSeen = 0; // seconds since 1970
};

// The local-network link to phones.
class CompanionBroadcasterPort {
public:
    virtual ~CompanionBroadcasterPort() = default;
    virtual void startBrowsing() = 0;
    virtual void stop() = 0;
    // Pings every phone whose channel is ready; answers how many were pinged.
    virtual int sendTestPing() = 0;
    // Sends the packet to every known phone; answers how many phones got it. With none known and a wait above 0
    // it keeps the packet for that long in case a phone is discovered.
    virtual int broadcast(const CompanionSignalPacket& packet, double discoveryWaitSeconds) = 0;

    virtual bool localNetworkDenied() const = 0;
    virtual std::vector<PairedPhone> pairedPhones() const = 0;
    virtual std::vector<std::string> discoveredPhones() const = 0;
    virtual int readyChannelCount() const = 0;
    // The browser is up and looking.
    virtual bool isBrowsing() const { return false; }
    // Short delivery status for the user ("Delivered 3:41:07 PM", "iPhone did not answer", ...), none before any.
    virtual std::optional<std::string> lastDeliveryNote() const { return std::nullopt; }
    // When a signal packet last reached a phone, seconds since 1970.
    virtual std::optional<double> lastBroadcastAt() const { return std::nullopt; }

    // Callbacks the store installs; the link calls them on the main thread.
    std::function<CompanionControlFrame()> helloProvider;
    std::function<void(const PairedPhone&)> onPhonePaired;
    std::function<void(const std::string& packetID)> onAcknowledged;
    // Any of the state above changed (discovered or paired phones, browsing, access, delivery note or time).
    std::function<void()> onChanged;
};

enum class CloudMirrorState { error, unavailableUnsigned, checking, ready, noAccount };
enum class CloudSchemaState { recordTypeMissing, indexMissing, unknown, ready, noAccount, transient };

// The mirror's status line while it cannot run: builds for this platform carry no iCloud entitlement.
inline constexpr const char* kCloudMirrorUnavailableText = "Cloud sync is not available on Linux";

// The iCloud mirror.
class CloudMirrorPort {
public:
    virtual ~CloudMirrorPort() = default;
    virtual void start() = 0;
    virtual void publish(const CompanionSignalPacket& packet) = 0;
    // Rebuilds the Mac's presence record from these facts, publishes it and keeps it fresh.
    virtual void updatePresence(const std::string& macID, const std::string& macName, const std::string& appVersion,
                                const std::string& build, int connectedAgents,
                                const std::vector<std::string>& surfaces) = 0;
    // Publishes the current presence record once more.
    virtual void publishPresence() = 0;
    // Cancels and clears the presence heartbeat.
    virtual void cancelPresenceHeartbeat() = 0;
    // Answers (on the main thread, later) those of `ids` whose record the phone acknowledged.
    virtual void fetchAcknowledgedIDs(const std::vector<std::string>& ids,
                                      std::function<void(std::vector<std::string>)> done) = 0;
    virtual CloudMirrorState state() const = 0;
    virtual CloudSchemaState schemaState() const = 0;
    // The line the iPhone room shows for the mirror, from its published state.
    virtual std::string statusText() const = 0;
};

// Stand-ins until the companion exists on this platform: no phone is ever found, and the build carries no iCloud
// entitlement.
class NoPhoneBroadcaster final : public CompanionBroadcasterPort {
public:
    void startBrowsing() override {}
    void stop() override {}
    int sendTestPing() override { return 0; }
    int broadcast(const CompanionSignalPacket&, double) override { return 0; }
    bool localNetworkDenied() const override { return false; }
    std::vector<PairedPhone> pairedPhones() const override { return {}; }
    std::vector<std::string> discoveredPhones() const override { return {}; }
    int readyChannelCount() const override { return 0; }
};

class UnentitledCloudMirror final : public CloudMirrorPort {
public:
    void start() override {}
    void publish(const CompanionSignalPacket&) override {}
    void updatePresence(const std::string&, const std::string&, const std::string&, const std::string&, int,
                        const std::vector<std::string>&) override {}
    void publishPresence() override {}
    void cancelPresenceHeartbeat() override {}
    void fetchAcknowledgedIDs(const std::vector<std::string>&,
                              std::function<void(std::vector<std::string>)> done) override {
        if (done) done({});
    }
    CloudMirrorState state() const override { return CloudMirrorState::unavailableUnsigned; }
    CloudSchemaState schemaState() const override { return CloudSchemaState::unknown; }
    std::string statusText() const override { return kCloudMirrorUnavailableText; }
};

} // namespace vo

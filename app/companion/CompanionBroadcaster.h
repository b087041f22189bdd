#pragma once
#include "app/companion/CompanionChannel.h"
#include "app/companion/CompanionEnvironment.h"
#include "app/core/CompanionPort.h"
#include "engine/LogLimiter.h"
#include "platform/ServiceDiscovery.h"
#include "platform/TaskScheduler.h"
#include "platform/TcpLink.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// The desktop side of the local-network link to the user's phones: browses for phones that advertise the
// companion service, keeps one channel per phone, lists the phones that answered the hello, forwards their
// acknowledgements and pairing reports, and sends each mirrored signal to every phone it knows (over the phone's
// link when it is ready, else over a connection that carries that one frame). Lives on the GUI thread; sockets
// and the browser run on the network thread.
class CompanionBroadcaster final : public CompanionBroadcasterPort {
public:
    static constexpr double kQuarantineSeconds = 15.0;
    static constexpr double kRetryAfterExhaustionSeconds = 15.5;
    // A phone given up on again and again, without a healthy exchange in between, is retried ever later: the
    // wait doubles with each give-up, up to this.
    static constexpr double kLongestRetryAfterExhaustionSeconds = 248.0;
    // Repeated diagnostic lines about one phone: at most this many a minute.
    static constexpr int kLogLinesPerMinute = 5;
    static constexpr double kTransientLifetime = 2.0;
    static constexpr double kNoAnswerWindow = 2.35;
    // A discovery round opens at most this many links; later rounds open the rest.
    static constexpr int kMaxNewChannelsPerRound = 8;
    // Packets held while no phone is known, oldest dropped first beyond this.
    static constexpr std::size_t kMaxHeldPackets = 8;
    // Packet ids remembered per phone for matching its acknowledgements.
    static constexpr std::size_t kRememberedPacketIDs = 64;

    explicit CompanionBroadcaster(const CompanionEnvironment& env);
    ~CompanionBroadcaster() override;
    CompanionBroadcaster(const CompanionBroadcaster&) = delete;
    CompanionBroadcaster& operator=(const CompanionBroadcaster&) = delete;

    void startBrowsing() override;
    void stop() override;
    int sendTestPing() override;
    int broadcast(const CompanionSignalPacket& packet, double discoveryWaitSeconds) override;

    bool localNetworkDenied() const override { return localNetworkDenied_; }
    std::vector<PairedPhone> pairedPhones() const override { return pairedPhones_; }
    std::vector<std::string> discoveredPhones() const override { return discoveredPhones_; }
    int readyChannelCount() const override;
    bool isBrowsing() const override { return isBrowsing_; }
    std::optional<std::string> lastDeliveryNote() const override { return lastDeliveryNote_; }
    std::optional<double> lastBroadcastAt() const override { return lastBroadcastAt_; }

    const std::map<std::string, std::shared_ptr<CompanionChannel>>& channels() const { return channels_; }
    // Seconds until a phone given up on `giveUps` times in a row is tried again.
    static double retryAfterGivingUp(int giveUps);
    std::size_t liveConnectionCount() const { return liveConnections_.size(); }
    std::size_t heldPacketCount() const { return held_.size(); }
    bool hasBrowser() const { return browser_ != nullptr; }

    // The delivered note for a moment: "Delivered " and the time without date, seconds included.
    std::string deliveredNote(double epochSeconds) const;

private:
    struct HeldPacket {
        CompanionSignalPacket packet;
        std::uint64_t token;
    };

    // Discovery and links.
    void handleBrowserState(ServiceBrowser::State state, ServiceBrowser::Error error);
    void handleBrowseResults(const std::vector<DiscoveredService>& results);
    void reconcileChannels();
    std::shared_ptr<CompanionChannel> makeChannel(const std::string& name, const TcpEndpoint& endpoint);
    void handlePaired(const PairedPhone& phone);
    void handleAcknowledged(const std::string& phoneName, const std::string& packetID);
    void channelExhausted(const std::string& name);
    void channelSendFailed();
    void closeChannel(const std::string& name);

    // The broadcast.
    void sendToPhones(const CompanionSignalPacket& packet, const std::string& framed);
    void pruneLiveConnections();
    std::shared_ptr<TcpLink> sendOnTransientConnection(const std::string& framed, const TcpEndpoint& endpoint,
                                                       std::uint64_t batch);
    void confirmDelivery(std::uint64_t batch);
    void flushPendingPackets();
    void rememberSent(const std::string& phoneName, const std::string& packetID);

    void setNote(std::optional<std::string> note);
    void notify();
    CompanionControlFrame hello() const;
    std::weak_ptr<bool> life() const { return alive_; }

    CompanionEnvironment env_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::vector<std::string> discoveredPhones_;
    std::vector<PairedPhone> pairedPhones_;
    std::optional<double> lastBroadcastAt_;
    bool isBrowsing_ = false;
    bool localNetworkDenied_ = false;
    std::optional<std::string> lastDeliveryNote_;

    std::unique_ptr<ServiceBrowser> browser_;
    std::map<std::string, TcpEndpoint> endpointsByName_;
    std::map<std::string, std::shared_ptr<CompanionChannel>> channels_;
    std::map<std::string, double> exhaustedNames_; // monotonic time before which the name is not reopened
    std::map<std::string, int> giveUps_;           // give-ups in a row, until a healthy exchange
    LogLimiter logLimiter_{kLogLinesPerMinute, 60.0};
    std::vector<std::shared_ptr<TcpLink>> liveConnections_;
    std::optional<std::uint64_t> batchToken_;
    std::deque<HeldPacket> held_;
    std::map<std::string, std::deque<std::string>> sentIDs_;
    std::uint64_t nextToken_ = 0;
};

} // namespace vo

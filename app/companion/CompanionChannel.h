#pragma once
#include "app/companion/CompanionEnvironment.h"
#include "app/core/CompanionPort.h"
#include "platform/TaskScheduler.h"
#include "platform/TcpLink.h"
#include "shared/CompanionFraming.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vo {

// The persistent link to one phone: greets it, learns its identity, keeps a heartbeat, forwards its
// acknowledgements and reconnects with a short back-off, giving up after three attempts. Only a healthy exchange
// (a pong answering one of our pings) starts the count of attempts again: a phone that connects and then
// misbehaves (a bad length, never reading) is given up on like one that cannot be reached. Lives on the GUI thread;
// its socket runs on the network thread, and every event of a socket is bound to that socket, so a late event of
// a link that was torn down never touches its successor.
class CompanionChannel : public std::enable_shared_from_this<CompanionChannel> {
public:
    static constexpr double kHeartbeatInterval = 25.0;
    static constexpr double kHeartbeatTolerance = 2.0;
    static constexpr int kKeepAliveIdleSeconds = 25;
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kMissedPongLimit = 2;
    static constexpr std::size_t kMaxPendingNonces = 8;
    static constexpr std::array<double, 3> reconnectDelays = {0.4, 0.8, 1.6};
    // Bytes given to a link that have not yet reached the socket; a phone that lets more pile up does not read,
    // and its link is dropped.
    static constexpr std::size_t kMaxUnsentBytes = 256 * 1024;

    CompanionChannel(std::string phoneName, TcpEndpoint endpoint, const CompanionEnvironment& env,
                     std::function<CompanionControlFrame()> helloProvider);
    ~CompanionChannel();
    CompanionChannel(const CompanionChannel&) = delete;
    CompanionChannel& operator=(const CompanionChannel&) = delete;

    std::function<void(const PairedPhone&)> onPaired;
    std::function<void(const std::string& packetID)> onAcknowledged;
    std::function<void(const std::string& phoneName)> onClosed;
    std::function<void()> onSendFailed;

    void connect();
    // Closes for good, without onClosed.
    void close();
    // Sends one framed packet on the current link; `written` runs once all its bytes reached the socket.
    void sendPacket(const std::string& framed, std::function<void()> written = {});
    void sendPing();

    bool ready() const { return ready_; }
    bool exhausted() const { return exhausted_; }
    bool closed() const { return closed_; }
    // A helloAck arrived on the current link.
    bool paired() const { return paired_; }
    const std::string& phoneName() const { return phoneName_; }
    const TcpEndpoint& endpoint() const { return endpoint_; }
    std::optional<int> rttMs() const { return rttMs_; }
    double lastSeen() const { return lastSeen_; }
    void setLastSeen(double epochSeconds) { lastSeen_ = epochSeconds; }
    int reconnectAttempts() const { return reconnectAttempts_; }
    int missedPongs() const { return missedPongs_; }
    // The phone answered one of our pings since the channel last gave up or was made.
    bool hadHealthyExchange() const { return healthy_; }
    std::size_t unsentBytes() const { return unsentBytes_; }

private:
    using LinkPtr = std::shared_ptr<TcpLink>;

    void handleConnectionState(std::uint64_t link, TcpLink::State state);
    void handleReceive(std::uint64_t link, const std::string& bytes, bool ended, bool failed);
    void handleIncoming(const std::string& bytes);
    void handleControl(const CompanionControlFrame& frame);
    void sendHello();
    void startHeartbeat();
    void heartbeatTick();
    void sendControl(const CompanionControlFrame& frame);
    void sendBytes(std::string bytes, bool packet, std::function<void()> written);
    void emitPaired();
    void handleSendFailure(bool packet);
    void scheduleReconnect();
    void teardown();
    // Whether an event of link number `link` concerns the current link.
    bool isCurrent(std::uint64_t link) const { return connection_ && link == generation_; }
    int rttSince(double start) const;

    const std::string phoneName_;
    const TcpEndpoint endpoint_;
    CompanionEnvironment env_;
    std::function<CompanionControlFrame()> helloProvider_;

    std::optional<int> rttMs_;
    LinkPtr connection_;
    std::uint64_t generation_ = 0; // number of the current link
    CompanionFrameDecoder decoder_;
    TaskScheduler::Handle heartbeat_ = 0;
    std::map<std::string, double> pendingNonces_;
    std::optional<std::string> helloNonce_;
    std::optional<double> helloStartedAt_;
    bool ready_ = false;
    bool exhausted_ = false;
    bool closed_ = false;
    bool paired_ = false;
    int missedPongs_ = 0;
    int reconnectAttempts_ = 0;
    bool healthy_ = false;
    std::size_t unsentBytes_ = 0; // on the current link
    TaskScheduler::Handle retryTask_ = 0;
    std::optional<std::string> reportedName_;
    std::optional<std::string> phoneID_;
    double lastSeen_ = 0;
};

std::string newCompanionNonce();

} // namespace vo

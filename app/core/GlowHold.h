#pragma once
#include "app/core/CompanionPort.h"
#include "app/core/StoreModel.h"
#include "platform/MediaClock.h"
#include "platform/TaskGroup.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// The identity of a held glow: a new signal with an equal signature refreshes the hold instead of replaying it.
struct HoldSignature {
    std::string agentKey;
    VeskEventKind event = VeskEventKind::done;
    std::string paletteID;
    std::optional<std::vector<std::string>> colors;
    std::vector<AuraSurface> surfaces;
    DisplayTarget displayTarget = DisplayTarget::all;
    bool operator==(const HoldSignature&) const = default;
};

// The glow held on screen until the user looks at it, and the phone's part in ending it: the packet the held glow
// was mirrored as, and the poll that asks the cloud mirror whether the phone acknowledged it (after 1.5 s, then
// every 5 s, 24 reads at most). The engine plays the glow; this keeps what the store knows of it.
class GlowHold : public QObject {
    Q_OBJECT
public:
    static constexpr double kAckFirstReadSeconds = 1.5;
    static constexpr double kAckReadIntervalSeconds = 5.0;
    static constexpr int kAckFurtherReads = 23;

    // `pollAllowed`: whether the cloud mirror may be asked at all (companion enabled and entitled).
    GlowHold(TaskScheduler& scheduler, const MediaClock& clock, CloudMirrorPort& cloudMirror,
             std::function<bool()> pollAllowed, QObject* parent = nullptr);

    bool isHolding() const { return isHolding_; }
    const std::optional<HoldSignature>& signature() const { return signature_; }
    // The packet of the held glow the phone may acknowledge; none when the glow is not held for the phone.
    const std::optional<std::string>& packetID() const { return packetID_; }
    bool isAckPollRunning() const { return pollToken_ != 0; }
    // When the phone last acknowledged any packet (monotonic seconds).
    std::optional<double> lastAckAt() const { return lastAckAt_; }

    // A new glow takes the screen: the held one, if any, is no longer held (its packet stays until replaced).
    void release();
    // The packet the next glow is mirrored as, when the phone may end its hold.
    void setPacket(std::optional<std::string> packetID) { packetID_ = std::move(packetID); }
    // A held glow is about to start: answers the token its completion will carry.
    std::uint64_t prepare();
    // The held glow started; the phone's acknowledgement of its packet is polled for when `pollAck` holds.
    void started(HoldSignature signature, bool pollAck);
    // The held glow ended with the token `prepare` gave (a stale token changes nothing).
    void completed(std::uint64_t token);
    // Nothing is held any more, nor waited for.
    void end();

    // The phone acknowledged `packetID`: when it is the held glow's, the hold ends and acknowledged() follows.
    void acknowledge(const std::string& packetID);
    void startAckPoll(const std::string& packetID);
    void cancelAckPoll();
    // After sleep or lock: polls again for a glow still held.
    void resumeAckPoll();

signals:
    void holdingChanged();
    // The phone acknowledged the held glow: its owner takes it off the screen.
    void acknowledged(const std::string& packetID);

private:
    void setHolding(bool value);
    void read(std::uint64_t pollToken, const std::string& packetID, int counter);
    void answered(std::uint64_t pollToken, const std::string& packetID, int counter,
                  const std::vector<std::string>& acked);

    const MediaClock& clock_;
    CloudMirrorPort& cloudMirror_;
    std::function<bool()> pollAllowed_;
    TaskGroup tasks_;
    bool isHolding_ = false;
    std::optional<std::uint64_t> token_;
    std::uint64_t nextToken_ = 1;
    std::optional<HoldSignature> signature_;
    std::optional<std::string> packetID_;
    std::optional<double> lastAckAt_;
    std::uint64_t pollToken_ = 0; // 0: no poll running
    std::uint64_t nextPollToken_ = 1;
    TaskScheduler::Handle pollTimer_ = 0;
};

} // namespace vo

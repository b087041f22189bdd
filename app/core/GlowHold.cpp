/*
 * Two separate tokens keep late callbacks from acting on newer state: one names the held glow, the
 * other the running poll. A hold goes through prepare(), started() and then completed() or end().
 * A poll alternates between a timer and a request to the mirror until an acknowledgement, a
 * changed packet or the read limit stops it.
 */
#include "app/core/GlowHold.h"

#include <QPointer>

namespace vo {

GlowHold::GlowHold(TaskScheduler& scheduler, const MediaClock& clock, CloudMirrorPort& cloudMirror,
                   std::function<bool()> pollAllowed, QObject* parent)
    : QObject(parent), clock_(clock), cloudMirror_(cloudMirror), pollAllowed_(std::move(pollAllowed)),
      tasks_(scheduler) {}

void GlowHold::setHolding(bool value) {
    if (isHolding_ == value) return;
    isHolding_ = value;
    emit holdingChanged();
}

void GlowHold::release() {
    token_.reset();
    signature_.reset();
    setHolding(false);
}

std::uint64_t GlowHold::prepare() {
    // Taking a new token also makes the completion of an earlier glow stale.
    token_ = nextToken_++;
    return *token_;
}

void GlowHold::started(HoldSignature signature, bool pollAck) {
    setHolding(true);
    signature_ = std::move(signature);
    if (pollAck && packetID_) startAckPoll(*packetID_);
}

void GlowHold::completed(std::uint64_t token) {
    if (token_ != token) return;
    end();
}

void GlowHold::end() {
    release();
    packetID_.reset();
    cancelAckPoll();
}

void GlowHold::acknowledge(const std::string& packetID) {
    lastAckAt_ = clock_.now();
    if (packetID_ != packetID) return;
    packetID_.reset();
    cancelAckPoll();
    emit acknowledged(packetID);
}

void GlowHold::cancelAckPoll() {
    // Cancelling the timer cannot recall a request already sent to the mirror; with the token
    // zeroed, its answer fails the check in answered().
    pollToken_ = 0;
    if (pollTimer_) {
        tasks_.cancel(pollTimer_);
        pollTimer_ = 0;
    }
}

void GlowHold::startAckPoll(const std::string& packetID) {
    cancelAckPoll();
    if (!pollAllowed_()) return;
    const std::uint64_t token = nextPollToken_++;
    pollToken_ = token;
    // The lambda copies the id, since the reference may be to packetID_, which can be reset before
    // the timer fires.
    pollTimer_ = tasks_.after(kAckFirstReadSeconds, [this, token, packetID]() { read(token, packetID, 0); });
}

void GlowHold::resumeAckPoll() {
    if (packetID_ && isHolding_) startAckPoll(*packetID_);
}

void GlowHold::read(std::uint64_t pollToken, const std::string& packetID, int counter) {
    pollTimer_ = 0;
    if (pollToken_ != pollToken) return;
    if (packetID_ != packetID) {
        pollToken_ = 0;
        return;
    }
    // The mirror answers later, possibly after this object is gone.
    QPointer<GlowHold> self(this);
    cloudMirror_.fetchAcknowledgedIDs({packetID}, [self, pollToken, packetID, counter](std::vector<std::string> acked) {
        if (self) self->answered(pollToken, packetID, counter, acked);
    });
}

void GlowHold::answered(std::uint64_t pollToken, const std::string& packetID, int counter,
                        const std::vector<std::string>& acked) {
    if (pollToken_ != pollToken) return;
    if (!acked.empty()) {
        pollToken_ = 0;
        acknowledge(packetID);
        return;
    }
    // The first read has counter 0, so the last allowed one has counter 23, which makes 24 reads.
    if (counter >= kAckFurtherReads) {
        pollToken_ = 0;
        return;
    }
    pollTimer_ = tasks_.after(kAckReadIntervalSeconds,
                              [this, pollToken, packetID, counter]() { read(pollToken, packetID, counter + 1); });
}

} // namespace vo

#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "engine/PulseLog.h"

#include <QPointer>

namespace vo {

using namespace store;

// ---- Acknowledgement ----

void ProStore::cancelAckPoll() {
    ackPollToken_ = 0;
    if (ackPollTimer_) {
        tasks_.cancel(ackPollTimer_);
        ackPollTimer_ = 0;
    }
}

void ProStore::startAckPoll(const std::string& packetID) {
    cancelAckPoll();
    if (!isCompanionEnabled() || !deps_.info.cloudEntitled) return;
    const std::uint64_t token = nextPollToken_++;
    ackPollToken_ = token;
    ackPollTimer_ = tasks_.after(kAckFirstReadSeconds, [this, token, packetID]() { ackPollRead(token, packetID, 0); });
}

void ProStore::ackPollRead(std::uint64_t pollToken, const std::string& packetID, int counter) {
    ackPollTimer_ = 0;
    if (ackPollToken_ != pollToken) return;
    if (holdPacketID_ != packetID) {
        ackPollToken_ = 0;
        return;
    }
    // The mirror answers later, possibly after the store is gone.
    QPointer<ProStore> self(this);
    deps_.cloudMirror->fetchAcknowledgedIDs({packetID},
                                            [self, pollToken, packetID, counter](std::vector<std::string> acked) {
                                                if (self) self->ackPollAnswered(pollToken, packetID, counter, acked);
                                            });
}

void ProStore::ackPollAnswered(std::uint64_t pollToken, const std::string& packetID, int counter,
                               const std::vector<std::string>& acked) {
    if (ackPollToken_ != pollToken) return;
    if (!acked.empty()) {
        ackPollToken_ = 0;
        acknowledgedOnPhone(packetID);
        return;
    }
    if (counter >= kAckFurtherReads) {
        ackPollToken_ = 0;
        return;
    }
    ackPollTimer_ = tasks_.after(kAckReadIntervalSeconds, [this, pollToken, packetID, counter]() {
        ackPollRead(pollToken, packetID, counter + 1);
    });
}

void ProStore::acknowledgedOnPhone(const std::string& packetID) {
    lastiPhoneAckAt_ = now();
    if (holdPacketID_ != packetID) return;
    holdPacketID_.reset();
    cancelAckPoll();
    PulseLog::debug("hold: " + packetID + " acknowledged on the phone; the glow is dismissed");
    dismissHold();
    showToast("Acknowledged on iPhone");
}


void ProStore::dismissHold() {
    holdToken_.reset();
    activeHoldSignature_.reset();
    setHolding(false);
    holdPacketID_.reset();
    cancelAckPoll();
    activeDeliveryToken_.reset();
    deps_.playback->dismissActive(true);
}


void ProStore::stopOnTerminate() {
    holdToken_.reset();
    activeHoldSignature_.reset();
    setHolding(false);
    holdPacketID_.reset();
    cancelAckPoll();
    deps_.playback->dismissActive(false);
}


} // namespace vo

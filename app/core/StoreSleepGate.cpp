#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"

namespace vo {

using namespace store;

// ---- Sleep, lock, wake ----

void ProStore::systemWillSleep() {
    asleep_ = true;
    enterQuiet();
}

void ProStore::screenDidLock() {
    locked_ = true;
    enterQuiet();
}

void ProStore::systemDidWake() {
    asleep_ = false;
    leaveQuiet();
}

void ProStore::screenDidUnlock() {
    locked_ = false;
    leaveQuiet();
}

void ProStore::enterQuiet() {
    stopDemo();
    cancelAckPoll();
    stopFocusTimer();
    deps_.playback->pauseForSleep();
}

void ProStore::leaveQuiet() {
    // Still asleep or still locked: nothing comes back yet (never onto the lock screen).
    if (asleep_ || locked_) return;
    deps_.playback->resumeAfterWake();
    if (holdPacketID_ && isHoldingSignal_) startAckPoll(*holdPacketID_);

    if (!sleepDeferredSignal_) {
        if (pending_) {
            startFocusTimer();
            focusTick();
        }
    } else {
        PendingSignal signal = std::move(*sleepDeferredSignal_);
        sleepDeferredSignal_.reset();
        if (prefs_.cadence == SignalCadence::focusQuiet && isPresentingOrInMeeting()) {
            pending_ = std::move(signal);
            startFocusTimer();
        } else {
            playGlow(signal);
        }
    }

    if (isCompanionEnabled()) {
        if (prefs_.pairingIntent == PairingIntent::granted && (prefs_.mirrorToPhone || isViewingCompanionRoom_)) {
            deps_.companion->stop();
            deps_.companion->startBrowsing();
        }
        deps_.cloudMirror->publishPresence();
    }
}


} // namespace vo

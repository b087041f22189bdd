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

    if (!sleepDeferredSignals_.empty()) {
        playNextHeldSignal();
    } else if (pending_) {
        startFocusTimer();
        focusTick();
    }

    if (isCompanionEnabled()) {
        if (prefs_.pairingIntent == PairingIntent::granted && (prefs_.mirrorToPhone || isViewingCompanionRoom_)) {
            deps_.companion->stop();
            deps_.companion->startBrowsing();
        }
        deps_.cloudMirror->publishPresence();
    }
}

void ProStore::playNextHeldSignal() {
    if (isSystemAsleepOrLocked() || sleepDeferredSignals_.empty()) return;
    PendingSignal signal = sleepDeferredSignals_.takeFront();
    if (prefs_.cadence == SignalCadence::focusQuiet && isPresentingOrInMeeting()) {
        // The rest waits behind it: the glow the focus timer plays carries on with them when it ends.
        pending_ = std::move(signal);
        startFocusTimer();
        return;
    }
    playGlow(signal);
}

void ProStore::glowEnded(std::uint64_t generation) {
    // A glow that a newer one replaced hands nothing on: the newer one does when it ends.
    if (generation != glowGeneration_) return;
    playNextHeldSignal();
}

} // namespace vo

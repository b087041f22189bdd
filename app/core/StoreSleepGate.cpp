#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"

#include <QPointer>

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
    hold_->cancelAckPoll();
    stopFocusTimer();
    deps_.playback->pauseForSleep();
}

void ProStore::leaveQuiet() {
    // Still asleep or still locked: nothing comes back yet (never onto the lock screen).
    if (asleep_ || locked_) return;
    deps_.playback->resumeAfterWake();
    hold_->resumeAckPoll();

    if (!sleepDeferredSignals_.empty()) {
        playNextHeldSignal();
    } else if (pending_) {
        startFocusTimer();
        focusTick();
    }

    if (isCompanionEnabled()) {
        if (prefs().pairingIntent == PairingIntent::granted && (prefs().mirrorToPhone || isViewingCompanionRoom_)) {
            deps_.companion->stop();
            deps_.companion->startBrowsing();
        }
        deps_.cloudMirror->publishPresence();
    }
}

void ProStore::playNextHeldSignal() {
    if (isSystemAsleepOrLocked() || sleepDeferredSignals_.empty()) return;
    PendingSignal signal = sleepDeferredSignals_.takeFront();
    if (prefs().cadence == SignalCadence::focusQuiet && isPresentingOrInMeeting()) {
        // The rest waits behind it: the glow the focus timer plays carries on with them when it ends.
        pending_ = std::move(signal);
        startFocusTimer();
        return;
    }
    playGlow(signal);
}

bool ProStore::playPreview(const GlowOptions& options) {
    constexpr double kPreviewHoldLimitSeconds = 120.0;
    const std::uint64_t generation = ++glowGeneration_;
    QPointer<ProStore> self(this);
    auto ended = [self, generation]() {
        if (self) self->glowEnded(generation);
    };
    const bool started = deps_.playback->play(options, false, false, ended, ended, kPreviewHoldLimitSeconds);
    if (!started) glowEnded(generation);
    return started;
}

void ProStore::glowEnded(std::uint64_t generation) {
    // A glow that a newer one replaced hands nothing on: the newer one does when it ends.
    if (generation != glowGeneration_) return;
    playNextHeldSignal();
}

} // namespace vo

/*
 * Ends a held glow by ending the hold and then dismissing playback, with a fade in dismissHold,
 * which a phone's acknowledgement also uses, and without one on termination.
 */
#include "app/core/ProStore.h"

#include "engine/PulseLog.h"

namespace vo {

// ---- Ending a held glow ----

void ProStore::dismissHold() {
    hold_->end();
    activeDeliveryToken_.reset();
    deps_.playback->dismissActive(true);
}

void ProStore::stopOnTerminate() {
    hold_->end();
    deps_.playback->dismissActive(false);
}

void ProStore::heldGlowAcknowledged(const std::string& packetID) {
    PulseLog::debug("hold: " + packetID + " acknowledged on the phone; the glow is dismissed");
    dismissHold();
    showToast("Acknowledged on iPhone");
}

} // namespace vo

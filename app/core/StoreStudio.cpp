#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"

namespace vo {

using namespace store;

// ---- Back to the first run: every part forgets ----

void ProStore::resetToFirstRun() {
    stopDemo();
    dismissHold();
    link_->reset();
    for (StudioAgent agent : kAllStudioAgents) deps_.hooks->forgetAgentAccess(agent);
    agents_->forgetConnectedPaths();
    lastSignalRecord_->forget();
    agents_->stopPulses();
    login_->withdrawNudge();
    road_->reset();
    setLaunchedByURL(false);
    prefsKeeper_->publish(ProPreferences::initialValue());
    ensureMacID();
    applyIconFinish();
    // A failed save keeps its error on screen rather than claiming success.
    if (prefsKeeper_->saveAsIs()) showToast("Reset to first run.");
}


} // namespace vo

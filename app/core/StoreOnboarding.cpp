/*
 * Records onboarding progress in the preferences: the current step, and on finishing the completed
 * state, with default surfaces chosen by whether a connected screen has a notch.
 */
#include "app/core/ProStore.h"

#include "app/core/DeliveryPolicy.h"
#include "app/core/StoreInternal.h"
#include "app/core/StudioSettings.h"

namespace vo {

using namespace store;

void ProStore::finishOnboarding(bool cadenceConfigured) {
    const SurfaceSet defaults = vo::defaultActiveSurfaces(deps_.desktop->anyScreenHasNotch());
    prefsKeeper_->update([&](ProPreferences& p) { completeOnboarding(p, defaults, cadenceConfigured); });
}

void ProStore::setOnboardingStep(int step) {
    prefsKeeper_->update([&](ProPreferences& p) { p.onboardingStep = step; });
}

} // namespace vo

#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"

namespace vo {

using namespace store;

// ---- Menu and studio actions ----

void ProStore::testGlowFromMenu() {
    if (isDemoHolding()) stopDemo();
    const EventRule rule = eventRuleOf(prefs(), VeskEventKind::done);
    const SurfaceResolution resolved =
        resolveSurfaces(requestedSurfaces(prefs().activeSurfaces.empty() ? rule.surfaces : prefs().activeSurfaces),
                        effectiveActiveSurfaces(prefs(), deps_.desktop->anyScreenHasNotch()),
                        prefs().hasCompletedOnboarding, VeskEventKind::done);
    const SurfaceList& finalSurfaces = resolved.surfaces;
    const auto& note = resolved.note;
    const std::string paletteID = prefs().selectedPaletteID;
    const std::string paletteName = paletteDisplayName(paletteID);
    const std::string label = agentLabel("hermes", StudioAgent::hermes);
    if (finalSurfaces.empty()) {
        recordLastSignal(makeRecord(StudioAgent::hermes, label, VeskEventKind::done, paletteName, {},
                                    DeliveryOutcome::noSurface, std::nullopt, note));
        showToast(kNoSurfaceToast);
        return;
    }
    PendingSignal signal;
    signal.agent = StudioAgent::hermes;
    signal.agentKey = "hermes";
    signal.agentLabel = label;
    signal.event = VeskEventKind::done;
    signal.paletteID = paletteID;
    signal.paletteName = paletteName;
    signal.surfaces = finalSurfaces;
    signal.durationMs = rule.durationMs;
    signal.hapticsEnabled = prefs().hapticsEnabled;
    signal.origin = SignalOrigin::studio;
    signal.warningNote = note;
    signal.bundleIdentifier = agentForBundle("hermes", std::nullopt);
    playGlow(signal);
}

void ProStore::setEnabled(bool enabled) {
    prefsKeeper_->update([&](ProPreferences& p) { p.isEnabled = enabled; });
    if (!enabled) {
        road_->dropMeetingWait();
        dismissHold();
    }
}

void ProStore::openSetupGuide() {
    prefsKeeper_->update([](ProPreferences& p) {
        p.onboardingStep = 0;
        p.hasCompletedOnboarding = false;
    });
    emit openStudioRequested();
}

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

void ProStore::applyIconFinish() { deps_.desktop->applyIconImage(iconResourceName(prefs().iconFinish)); }


} // namespace vo

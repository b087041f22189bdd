/*
 * Turns a settings control into a change of the preferences held by the keeper, then runs what
 * follows from it: a preview, a toast, an icon swap or a host callback. The setters hand prefs_ a
 * lambda that edits the preferences. Steps after an update read prefs() again, so the update has
 * to come first. Event rule setters share updateEventRule, except the duration, which takes the
 * settling path.
 */
#include "app/core/SettingsActions.h"

#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"
#include "app/core/PreferencesKeeper.h"
#include "app/core/PreviewPlayer.h"
#include "app/core/StorePorts.h"
#include "app/core/StudioSettings.h"

namespace vo {

SettingsActions::SettingsActions(PreferencesKeeper& prefs, PreviewPlayer& previews, DesktopPort& desktop,
                                 SettingsActionsHost host)
    : prefs_(prefs), previews_(previews), desktop_(desktop), host_(std::move(host)) {}

const ProPreferences& SettingsActions::prefs() const { return prefs_.value(); }

void SettingsActions::setCadence(SignalCadence cadence) {
    prefs_.update([&](ProPreferences& p) {
        p.cadence = cadence;
        // Choosing a cadence also completes that checklist step; setCadenceConfigured() completes
        // it while leaving the cadence as it is.
        p.hasConfiguredCadence = true;
    });
    host_.cadenceChanged(cadence);
}

void SettingsActions::setDisplayTarget(DisplayTarget target) {
    prefs_.update([&](ProPreferences& p) { p.displayTarget = target; });
}

void SettingsActions::setHapticsEnabled(bool enabled) {
    prefs_.update([&](ProPreferences& p) { p.hapticsEnabled = enabled; });
}

void SettingsActions::setSurfaceOnCanvas(AuraSurface surface) {
    // Must be read before the toggle: prefs() returns a reference to the keeper's value, not a
    // snapshot of the earlier state.
    const bool wasOn = prefs().activeSurfaces.count(surface) != 0;
    prefs_.update([&](ProPreferences& p) { toggleActiveSurface(p, surface); });
    // A held demo is refreshed whether the surface went on or off. Without one, only turning on
    // previews, and with this surface alone.
    if (previews_.isDemoHolding())
        previews_.refreshDemoHold();
    else if (!wasOn)
        previews_.previewPaletteOnSurfaces({surface}, prefs().selectedPaletteID, prefs().durationMs);
}

bool SettingsActions::setSurfaceEnabled(AuraSurface surface) {
    // The update below toggles, so without this check a surface that is already on would be turned
    // off.
    if (prefs().activeSurfaces.count(surface)) return false;
    const bool saved = prefs_.update([&](ProPreferences& p) { toggleActiveSurface(p, surface); });
    previews_.previewChange({surface}, prefs().selectedPaletteID);
    // A failed save keeps its error on screen rather than a success message.
    if (saved) host_.toast("Enabled " + surfaceName(surface) + " in Surfaces");
    // True means the surface was off on entry, not that the save succeeded; the preview also runs
    // after a failed save.
    return true;
}

// ---- Event rules ----

bool SettingsActions::updateEventRule(VeskEventKind event, const std::function<void(EventRule&)>& change) {
    return prefs_.update([&](ProPreferences& p) { changeEventRule(p, event, change); });
}

// The flag is a pointer to a bool member, so one body serves several switches: with
// &EventRule::enabled, rule.*flag is rule.enabled.
void SettingsActions::updateEventRuleFlag(VeskEventKind event, bool value, bool EventRule::*flag) {
    updateEventRule(event, [&](EventRule& rule) { rule.*flag = value; });
}

void SettingsActions::setEventRuleEnabled(VeskEventKind event, bool enabled) {
    updateEventRuleFlag(event, enabled, &EventRule::enabled);
}

void SettingsActions::setEventRuleHaptics(VeskEventKind event, bool enabled) {
    updateEventRuleFlag(event, enabled, &EventRule::hapticsEnabled);
}

void SettingsActions::setEventRuleHold(VeskEventKind event, bool hold) {
    updateEventRuleFlag(event, hold, &EventRule::holdUntilFocused);
}

void SettingsActions::setEventRulePalette(VeskEventKind event, const std::string& paletteID) {
    updateEventRule(event, [&](EventRule& rule) { rule.paletteID = paletteID; });
}

void SettingsActions::setEventRuleDuration(VeskEventKind event, double seconds) {
    // A slider that hands over no number changes nothing.
    const auto ms = durationFromSeconds(seconds);
    // No value came back, so neither the published rule nor the pending write is touched.
    if (!ms) return;
    // Does not go through updateEventRule, whose plain update would write at every move of the
    // slider.
    prefs_.updateSettling(
        [&](ProPreferences& p) { changeEventRule(p, event, [&](EventRule& rule) { rule.durationMs = *ms; }); });
}

void SettingsActions::toggleEventRuleSurface(VeskEventKind event, AuraSurface surface) {
    updateEventRule(event, [&](EventRule& rule) {
        // erase returns how many elements it removed: 1 means the surface was in the set and is
        // now gone, 0 means it was absent and gets inserted.
        if (!rule.surfaces.erase(surface)) rule.surfaces.insert(surface);
    });
}

// ---- Icon, checklist and onboarding ----

void SettingsActions::setIconFinish(IconFinish finish) {
    prefs_.update([&](ProPreferences& p) { p.iconFinish = finish; });
    // Has to follow the update, because the icon is looked up from the stored finish.
    applyIconFinish();
}

void SettingsActions::applyIconFinish() { desktop_.applyIconImage(iconResourceName(prefs().iconFinish)); }

void SettingsActions::setCadenceConfigured() {
    // Skips the update, and so a needless write, once the flag is set.
    if (prefs().hasConfiguredCadence) return;
    prefs_.update([](ProPreferences& p) { p.hasConfiguredCadence = true; });
}

void SettingsActions::dismissSetupChecklist() {
    if (prefs().hasDismissedSetupChecklist) return;
    prefs_.update([](ProPreferences& p) { p.hasDismissedSetupChecklist = true; });
}

void SettingsActions::markGlowTested() {
    if (prefs().hasTestedGlow) return;
    prefs_.update([](ProPreferences& p) { p.hasTestedGlow = true; });
}

void SettingsActions::finishOnboarding(bool cadenceConfigured) {
    // The notch is looked up when onboarding finishes, so the defaults follow the screens present
    // then.
    const SurfaceSet defaults = defaultActiveSurfaces(desktop_.anyScreenHasNotch());
    prefs_.update([&](ProPreferences& p) { completeOnboarding(p, defaults, cadenceConfigured); });
}

void SettingsActions::setOnboardingStep(int step) {
    prefs_.update([&](ProPreferences& p) { p.onboardingStep = step; });
}

// Clearing the completed flag also hides the setup checklist until onboarding is finished again.
// The other once-only flags stay as they are.
void SettingsActions::reopenOnboarding() {
    prefs_.update([](ProPreferences& p) {
        p.onboardingStep = 0;
        p.hasCompletedOnboarding = false;
    });
}

void SettingsActions::setEnabled(bool enabled) {
    prefs_.update([&](ProPreferences& p) { p.isEnabled = enabled; });
    // Runs after the preference is already off. The callback is optional, and turning glows on
    // calls nothing.
    if (!enabled && host_.glowsOff) host_.glowsOff();
}

} // namespace vo

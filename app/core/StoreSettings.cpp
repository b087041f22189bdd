/*
 * Turns choices made in the studio into edits of the stored preferences, and sets off what has to
 * follow from them. An edit is a function handed to prefsKeeper_, which applies it to the
 * preferences; follow-ups such as a preview, a demo refresh or a new icon come after it and read
 * prefs() again. The event-rule setters all end in changeEventRule, most of them by way of
 * updateEventRule.
 */
#include "app/core/ProStore.h"

#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"
#include "app/core/StoreInternal.h"
#include "app/core/StudioSettings.h"

#include <cmath>

namespace vo {

using namespace store;

// ---- Studio-wide settings ----

QString ProStore::surfaceSummary() const { return QString::fromStdString(vo::surfaceSummary(prefs().activeSurfaces)); }

bool ProStore::isAgentCardPulsing(StudioAgent agent) const { return pulsingAgents().count(raw(agent)) != 0; }

// Choosing a cadence also counts as having configured it, so a later setCadenceConfigured returns
// early. The road is told after the preference is changed.
void ProStore::setCadence(SignalCadence cadence) {
    prefsKeeper_->update([&](ProPreferences& p) {
        p.cadence = cadence;
        p.hasConfiguredCadence = true;
    });
    road_->cadenceChanged(cadence);
}

void ProStore::setDisplayTarget(DisplayTarget target) {
    prefsKeeper_->update([&](ProPreferences& p) { p.displayTarget = target; });
}

void ProStore::setHapticsEnabled(bool enabled) {
    prefsKeeper_->update([&](ProPreferences& p) { p.hapticsEnabled = enabled; });
}

void ProStore::setSurfaceOnCanvas(AuraSurface surface) {
    // Has to be read before the toggle, which changes the very set it looks at. It tells switching
    // on, which earns a preview, from switching off, which does not. A running demo is refreshed
    // in both directions.
    const bool wasOn = prefs().activeSurfaces.count(surface) != 0;
    prefsKeeper_->update([&](ProPreferences& p) { toggleActiveSurface(p, surface); });
    if (isDemoHolding())
        refreshDemoHold();
    else if (!wasOn)
        previewPaletteOnSurfaces({surface}, prefs().selectedPaletteID, prefs().durationMs);
}

bool ProStore::setSurfaceEnabled(AuraSurface surface) {
    // The edit below is a toggle, so without this return a surface that is already on would be
    // switched off.
    if (prefs().activeSurfaces.count(surface)) return false;
    const bool saved = prefsKeeper_->update([&](ProPreferences& p) { toggleActiveSurface(p, surface); });
    previews_->previewChange({surface}, prefs().selectedPaletteID);
    // A failed save keeps its error on screen rather than a success message.
    if (saved) showToast("Enabled " + surfaceName(surface) + " in Surfaces");
    // True means the surface was off and has been toggled, even when the save failed; just the
    // toast depends on the save.
    return true;
}

// ---- Event rules ----

bool ProStore::updateEventRule(VeskEventKind event, const std::function<void(EventRule&)>& change) {
    return prefsKeeper_->update([&](ProPreferences& p) { changeEventRule(p, event, change); });
}

// The pointer to member picks which bool of the rule is written, so the three flag setters share
// one path: &EventRule::enabled writes rule.enabled.
void ProStore::updateEventRuleFlag(VeskEventKind event, bool value, bool EventRule::*flag) {
    updateEventRule(event, [&](EventRule& rule) { rule.*flag = value; });
}

void ProStore::setEventRuleEnabled(VeskEventKind event, bool enabled) {
    updateEventRuleFlag(event, enabled, &EventRule::enabled);
}

void ProStore::setEventRuleHaptics(VeskEventKind event, bool enabled) {
    updateEventRuleFlag(event, enabled, &EventRule::hapticsEnabled);
}

void ProStore::setEventRuleHold(VeskEventKind event, bool hold) {
    updateEventRuleFlag(event, hold, &EventRule::holdUntilFocused);
}

void ProStore::setEventRulePalette(VeskEventKind event, const QString& paletteID) {
    const std::string id = paletteID.toStdString();
    updateEventRule(event, [&](EventRule& rule) { rule.paletteID = id; });
}

void ProStore::setEventRuleDuration(VeskEventKind event, double seconds) {
    // A slider that hands over no number changes nothing.
    const auto ms = durationFromSeconds(seconds);
    if (!ms) return;
    // Goes through updateSettling where the other rule setters use update. A slider can report
    // many values in one drag.
    prefsKeeper_->updateSettling(
        [&](ProPreferences& p) { changeEventRule(p, event, [&](EventRule& rule) { rule.durationMs = *ms; }); });
}

void ProStore::toggleEventRuleSurface(VeskEventKind event, AuraSurface surface) {
    updateEventRule(event, [&](EventRule& rule) {
        // erase returns how many entries it removed, so 0 means the surface was absent and is
        // added. Toggling bezel in {bezel} leaves an empty set, which is accepted here.
        if (!rule.surfaces.erase(surface)) rule.surfaces.insert(surface);
    });
}

// ---- Icon and checklist ----

void ProStore::setIconFinish(IconFinish finish) {
    prefsKeeper_->update([&](ProPreferences& p) { p.iconFinish = finish; });
    // Comes after the update so that the finish applied is the one just chosen.
    applyIconFinish();
}

void ProStore::setCadenceConfigured() {
    // Leaves the preferences untouched when the flag is already set, which spares a needless
    // update.
    if (prefs().hasConfiguredCadence) return;
    prefsKeeper_->update([](ProPreferences& p) { p.hasConfiguredCadence = true; });
}

void ProStore::dismissSetupChecklist() {
    if (prefs().hasDismissedSetupChecklist) return;
    prefsKeeper_->update([](ProPreferences& p) { p.hasDismissedSetupChecklist = true; });
}

} // namespace vo

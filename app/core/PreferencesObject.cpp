/*
 * Mirrors the preferences for the views and turns each new value into change signals per field.
 * update() stores the whole value first, then compares it with the previous one and emits a signal
 * for each compared field that differs. Views answer by calling the getters, which convert from
 * prefs_ on each call into Qt types or the views' own enumerations. Nothing converted is cached,
 * so a getter cannot fall behind the stored value.
 */
#include "app/core/PreferencesObject.h"

#include "app/core/DeliveryPolicy.h"

namespace vo {

namespace {

// Accepts any range of std::string, so the same helper serves colours and agent IDs whatever
// container holds them. The result keeps the range's iteration order, and an empty range gives an
// empty list.
QStringList toStringList(const auto& texts) {
    QStringList out;
    for (const auto& text : texts) out << QString::fromStdString(text);
    return out;
}

// A string_view need not end in a null character, so its length is passed along; without it
// fromUtf8 would read until it met a zero byte.
QString rawName(std::string_view raw) { return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())); }

// The order comes from requestedSurfaces(), not from the set's own iteration. The active surfaces
// and the surfaces of an event rule both pass through here, so views see them in the same order.
QVariantList surfaceValues(const SurfaceSet& set) {
    QVariantList out;
    for (AuraSurface s : requestedSurfaces(set)) out << QVariant::fromValue(surfaceOf(s));
    return out;
}

} // namespace

QVariantList EventRule::qmlSurfaces() const { return surfaceValues(surfaces); }

void PreferencesObject::update(const ProPreferences& next) {
    // The new value is in place before the first signal, so a slot that runs directly can read any
    // field, not just the announced one, and find it up to date. The old value is a local copy: if
    // a slot calls update() again, the comparisons still to come run against the newest value.
    const ProPreferences previous = std::exchange(prefs_, next);
    // If only cadence and macID differ, exactly two signals go out, in the order of these lines. A
    // field added to the preferences needs its own comparison here, otherwise views bound to it
    // keep showing the old value.
    if (previous.isEnabled != prefs_.isEnabled) emit isEnabledChanged();
    if (previous.activeSurfaces != prefs_.activeSurfaces) emit activeSurfacesChanged();
    if (previous.cadence != prefs_.cadence) emit cadenceChanged();
    if (previous.displayTarget != prefs_.displayTarget) emit displayTargetChanged();
    if (previous.selectedPaletteID != prefs_.selectedPaletteID) emit selectedPaletteIDChanged();
    if (previous.customColors != prefs_.customColors) emit customColorsChanged();
    if (previous.durationMs != prefs_.durationMs) emit durationMsChanged();
    if (previous.hapticsEnabled != prefs_.hapticsEnabled) emit hapticsEnabledChanged();
    // The comparison covers the rules as a whole, so one edited rule and ten edited rules both
    // give a single signal, which does not say which rule changed.
    if (previous.eventRules != prefs_.eventRules) emit eventRulesChanged();
    if (previous.iconFinish != prefs_.iconFinish) emit iconFinishChanged();
    if (previous.agentPaletteOverrides != prefs_.agentPaletteOverrides) emit agentPaletteOverridesChanged();
    if (previous.agentCustomColors != prefs_.agentCustomColors) emit agentCustomColorsChanged();
    if (previous.connectedAgentIDs != prefs_.connectedAgentIDs) emit connectedAgentIDsChanged();
    if (previous.verifiedAgentIDs != prefs_.verifiedAgentIDs) emit verifiedAgentIDsChanged();
    if (previous.wiredViaAskAgentIDs != prefs_.wiredViaAskAgentIDs) emit wiredViaAskAgentIDsChanged();
    if (previous.pendingRestartAgentIDs != prefs_.pendingRestartAgentIDs) emit pendingRestartAgentIDsChanged();
    if (previous.legacyCLIWarningAgentIDs != prefs_.legacyCLIWarningAgentIDs) emit legacyCLIWarningAgentIDsChanged();
    if (previous.hasCompletedOnboarding != prefs_.hasCompletedOnboarding) emit hasCompletedOnboardingChanged();
    if (previous.onboardingStep != prefs_.onboardingStep) emit onboardingStepChanged();
    if (previous.hasConfiguredCadence != prefs_.hasConfiguredCadence) emit hasConfiguredCadenceChanged();
    if (previous.hasDismissedSetupChecklist != prefs_.hasDismissedSetupChecklist)
        emit hasDismissedSetupChecklistChanged();
    if (previous.hasTestedGlow != prefs_.hasTestedGlow) emit hasTestedGlowChanged();
    if (previous.hasShownLoginNudge != prefs_.hasShownLoginNudge) emit hasShownLoginNudgeChanged();
    if (previous.mirrorToPhone != prefs_.mirrorToPhone) emit mirrorToPhoneChanged();
    if (previous.hasEverPairedPhone != prefs_.hasEverPairedPhone) emit hasEverPairedPhoneChanged();
    if (previous.pairingIntent != prefs_.pairingIntent) emit pairingIntentChanged();
    if (previous.macID != prefs_.macID) emit macIDChanged();
}

bool PreferencesObject::isEnabled() const { return prefs_.isEnabled; }
// Each read builds a new list, so what a view receives is a snapshot; altering it leaves prefs_ as
// it was.
QVariantList PreferencesObject::activeSurfaces() const { return surfaceValues(prefs_.activeSurfaces); }
Cadence::Kind PreferencesObject::cadence() const { return cadenceOf(prefs_.cadence); }
Monitors::Kind PreferencesObject::displayTarget() const { return displayOf(prefs_.displayTarget); }
QString PreferencesObject::selectedPaletteID() const { return QString::fromStdString(prefs_.selectedPaletteID); }
QStringList PreferencesObject::customColors() const { return toStringList(prefs_.customColors); }
// The model counts milliseconds in 64 bits while the property is an int, so the value has to stay
// within 2147483647, which is about 24.8 days.
int PreferencesObject::durationMs() const { return static_cast<int>(prefs_.durationMs); }
bool PreferencesObject::hapticsEnabled() const { return prefs_.hapticsEnabled; }
Finish::Kind PreferencesObject::iconFinish() const { return finishOf(prefs_.iconFinish); }
QStringList PreferencesObject::connectedAgentIDs() const { return toStringList(prefs_.connectedAgentIDs); }
QStringList PreferencesObject::verifiedAgentIDs() const { return toStringList(prefs_.verifiedAgentIDs); }
QStringList PreferencesObject::wiredViaAskAgentIDs() const { return toStringList(prefs_.wiredViaAskAgentIDs); }
QStringList PreferencesObject::pendingRestartAgentIDs() const { return toStringList(prefs_.pendingRestartAgentIDs); }
QStringList PreferencesObject::legacyCLIWarningAgentIDs() const {
    return toStringList(prefs_.legacyCLIWarningAgentIDs);
}
bool PreferencesObject::hasCompletedOnboarding() const { return prefs_.hasCompletedOnboarding; }
// As with durationMs(), the cast fits the value to the property's int and does no range check of
// its own.
int PreferencesObject::onboardingStep() const { return static_cast<int>(prefs_.onboardingStep); }
bool PreferencesObject::hasConfiguredCadence() const { return prefs_.hasConfiguredCadence; }
bool PreferencesObject::hasDismissedSetupChecklist() const { return prefs_.hasDismissedSetupChecklist; }
bool PreferencesObject::hasTestedGlow() const { return prefs_.hasTestedGlow; }
bool PreferencesObject::hasShownLoginNudge() const { return prefs_.hasShownLoginNudge; }
bool PreferencesObject::mirrorToPhone() const { return prefs_.mirrorToPhone; }
bool PreferencesObject::hasEverPairedPhone() const { return prefs_.hasEverPairedPhone; }
// This value crosses as text, not as an enumeration, so views compare strings: renaming a raw
// value also changes what they must compare with.
QString PreferencesObject::pairingIntent() const { return rawName(rawValue(prefs_.pairingIntent)); }
QString PreferencesObject::macID() const { return QString::fromStdString(prefs_.macID); }

} // namespace vo

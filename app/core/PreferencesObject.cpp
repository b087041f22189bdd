#include "app/core/PreferencesObject.h"

#include "app/core/DeliveryPolicy.h"

namespace vo {

namespace {

QStringList toStringList(const auto& texts) {
    QStringList out;
    for (const auto& text : texts) out << QString::fromStdString(text);
    return out;
}

QStringList surfaceNames(const SurfaceSet& set) {
    QStringList out;
    for (AuraSurface s : requestedSurfaces(set))
        out << QString::fromUtf8(rawValue(s).data(), static_cast<qsizetype>(rawValue(s).size()));
    return out;
}

QVariantMap stringMap(const std::map<std::string, std::string>& map) {
    QVariantMap out;
    for (const auto& [key, value] : map) out.insert(QString::fromStdString(key), QString::fromStdString(value));
    return out;
}

QVariantMap colorListMap(const std::map<std::string, std::vector<std::string>>& map) {
    QVariantMap out;
    for (const auto& [key, value] : map) out.insert(QString::fromStdString(key), toStringList(value));
    return out;
}

} // namespace

QStringList EventRule::qmlSurfaces() const { return surfaceNames(surfaces); }

QVariantMap eventRuleMap(const EventRule& rule) {
    return {{QStringLiteral("id"), QString::fromStdString(rule.id)},
            {QStringLiteral("enabled"), rule.enabled},
            {QStringLiteral("surfaces"), surfaceNames(rule.surfaces)},
            {QStringLiteral("paletteID"), QString::fromStdString(rule.paletteID)},
            {QStringLiteral("durationMs"), static_cast<int>(rule.durationMs)},
            {QStringLiteral("hapticsEnabled"), rule.hapticsEnabled},
            {QStringLiteral("holdUntilFocused"), rule.holdUntilFocused}};
}

namespace {
QVariantMap eventRulesMap(const std::map<std::string, EventRule>& rules) {
    QVariantMap out;
    for (const auto& [key, rule] : rules) out.insert(QString::fromStdString(key), eventRuleMap(rule));
    return out;
}
} // namespace

void PreferencesObject::update(const ProPreferences& next) {
    const ProPreferences previous = std::exchange(prefs_, next);
    if (previous.isEnabled != prefs_.isEnabled) emit isEnabledChanged();
    if (previous.activeSurfaces != prefs_.activeSurfaces) emit activeSurfacesChanged();
    if (previous.cadence != prefs_.cadence) emit cadenceChanged();
    if (previous.displayTarget != prefs_.displayTarget) emit displayTargetChanged();
    if (previous.selectedPaletteID != prefs_.selectedPaletteID) emit selectedPaletteIDChanged();
    if (previous.customColors != prefs_.customColors) emit customColorsChanged();
    if (previous.durationMs != prefs_.durationMs) emit durationMsChanged();
    if (previous.hapticsEnabled != prefs_.hapticsEnabled) emit hapticsEnabledChanged();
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

bool PreferencesObject::isEnabled() const {
    const ProPreferences& p = prefs_;
    return p.isEnabled;
}

QStringList PreferencesObject::activeSurfaces() const {
    const ProPreferences& p = prefs_;
    return surfaceNames(p.activeSurfaces);
}

vo::SignalCadence PreferencesObject::cadence() const {
    const ProPreferences& p = prefs_;
    return p.cadence;
}

vo::DisplayTarget PreferencesObject::displayTarget() const {
    const ProPreferences& p = prefs_;
    return p.displayTarget;
}

QString PreferencesObject::selectedPaletteID() const {
    const ProPreferences& p = prefs_;
    return QString::fromStdString(p.selectedPaletteID);
}

QStringList PreferencesObject::customColors() const {
    const ProPreferences& p = prefs_;
    return toStringList(p.customColors);
}

int PreferencesObject::durationMs() const {
    const ProPreferences& p = prefs_;
    return static_cast<int>(p.durationMs);
}

bool PreferencesObject::hapticsEnabled() const {
    const ProPreferences& p = prefs_;
    return p.hapticsEnabled;
}

QVariantMap PreferencesObject::eventRules() const {
    const ProPreferences& p = prefs_;
    return eventRulesMap(p.eventRules);
}

vo::IconFinish PreferencesObject::iconFinish() const {
    const ProPreferences& p = prefs_;
    return p.iconFinish;
}

QVariantMap PreferencesObject::agentPaletteOverrides() const {
    const ProPreferences& p = prefs_;
    return stringMap(p.agentPaletteOverrides);
}

QVariantMap PreferencesObject::agentCustomColors() const {
    const ProPreferences& p = prefs_;
    return colorListMap(p.agentCustomColors);
}

QStringList PreferencesObject::connectedAgentIDs() const {
    const ProPreferences& p = prefs_;
    return toStringList(p.connectedAgentIDs);
}

QStringList PreferencesObject::verifiedAgentIDs() const {
    const ProPreferences& p = prefs_;
    return toStringList(p.verifiedAgentIDs);
}

QStringList PreferencesObject::wiredViaAskAgentIDs() const {
    const ProPreferences& p = prefs_;
    return toStringList(p.wiredViaAskAgentIDs);
}

QStringList PreferencesObject::pendingRestartAgentIDs() const {
    const ProPreferences& p = prefs_;
    return toStringList(p.pendingRestartAgentIDs);
}

QStringList PreferencesObject::legacyCLIWarningAgentIDs() const {
    const ProPreferences& p = prefs_;
    return toStringList(p.legacyCLIWarningAgentIDs);
}

bool PreferencesObject::hasCompletedOnboarding() const {
    const ProPreferences& p = prefs_;
    return p.hasCompletedOnboarding;
}

int PreferencesObject::onboardingStep() const {
    const ProPreferences& p = prefs_;
    return static_cast<int>(p.onboardingStep);
}

bool PreferencesObject::hasConfiguredCadence() const {
    const ProPreferences& p = prefs_;
    return p.hasConfiguredCadence;
}

bool PreferencesObject::hasDismissedSetupChecklist() const {
    const ProPreferences& p = prefs_;
    return p.hasDismissedSetupChecklist;
}

bool PreferencesObject::hasTestedGlow() const {
    const ProPreferences& p = prefs_;
    return p.hasTestedGlow;
}

bool PreferencesObject::hasShownLoginNudge() const {
    const ProPreferences& p = prefs_;
    return p.hasShownLoginNudge;
}

bool PreferencesObject::mirrorToPhone() const {
    const ProPreferences& p = prefs_;
    return p.mirrorToPhone;
}

bool PreferencesObject::hasEverPairedPhone() const {
    const ProPreferences& p = prefs_;
    return p.hasEverPairedPhone;
}

vo::PairingIntent PreferencesObject::pairingIntent() const {
    const ProPreferences& p = prefs_;
    return p.pairingIntent;
}

QString PreferencesObject::macID() const {
    const ProPreferences& p = prefs_;
    return QString::fromStdString(p.macID);
}

} // namespace vo

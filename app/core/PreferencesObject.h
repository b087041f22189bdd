#pragma once
#include "app/core/Model.h"
#include "app/core/ViewKindsOf.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vo {

// The preferences as the views read them (the store's `preferences`, and the QML singleton `Preferences`): one
// property per field, each with its own change signal, so a view re-reads only what changed. Enumerations travel
// as the views name them (Cadence, Monitors, Finish values), the active surfaces as Surface values in the order
// notch, bezel, window, pointer; the pairing intent by its raw name ("granted"). Read-only: views
// change preferences through the store's operations. The store publishes every new value through update().
class PreferencesObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QVariantList activeSurfaces READ activeSurfaces NOTIFY activeSurfacesChanged)
    Q_PROPERTY(vo::Cadence::Kind cadence READ cadence NOTIFY cadenceChanged)
    Q_PROPERTY(vo::Monitors::Kind displayTarget READ displayTarget NOTIFY displayTargetChanged)
    Q_PROPERTY(QString selectedPaletteID READ selectedPaletteID NOTIFY selectedPaletteIDChanged)
    Q_PROPERTY(QStringList customColors READ customColors NOTIFY customColorsChanged)
    Q_PROPERTY(int durationMs READ durationMs NOTIFY durationMsChanged)
    Q_PROPERTY(bool hapticsEnabled READ hapticsEnabled NOTIFY hapticsEnabledChanged)
    Q_PROPERTY(vo::Finish::Kind iconFinish READ iconFinish NOTIFY iconFinishChanged)
    Q_PROPERTY(QStringList connectedAgentIDs READ connectedAgentIDs NOTIFY connectedAgentIDsChanged)
    Q_PROPERTY(QStringList verifiedAgentIDs READ verifiedAgentIDs NOTIFY verifiedAgentIDsChanged)
    Q_PROPERTY(QStringList wiredViaAskAgentIDs READ wiredViaAskAgentIDs NOTIFY wiredViaAskAgentIDsChanged)
    Q_PROPERTY(QStringList pendingRestartAgentIDs READ pendingRestartAgentIDs NOTIFY pendingRestartAgentIDsChanged)
    Q_PROPERTY(
        QStringList legacyCLIWarningAgentIDs READ legacyCLIWarningAgentIDs NOTIFY legacyCLIWarningAgentIDsChanged)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding NOTIFY hasCompletedOnboardingChanged)
    Q_PROPERTY(int onboardingStep READ onboardingStep NOTIFY onboardingStepChanged)
    Q_PROPERTY(bool hasConfiguredCadence READ hasConfiguredCadence NOTIFY hasConfiguredCadenceChanged)
    Q_PROPERTY(bool hasDismissedSetupChecklist READ hasDismissedSetupChecklist NOTIFY hasDismissedSetupChecklistChanged)
    Q_PROPERTY(bool hasTestedGlow READ hasTestedGlow NOTIFY hasTestedGlowChanged)
    Q_PROPERTY(bool hasShownLoginNudge READ hasShownLoginNudge NOTIFY hasShownLoginNudgeChanged)
    Q_PROPERTY(bool mirrorToPhone READ mirrorToPhone NOTIFY mirrorToPhoneChanged)
    Q_PROPERTY(bool hasEverPairedPhone READ hasEverPairedPhone NOTIFY hasEverPairedPhoneChanged)
    Q_PROPERTY(QString pairingIntent READ pairingIntent NOTIFY pairingIntentChanged)
    Q_PROPERTY(QString macID READ macID NOTIFY macIDChanged)

public:
    explicit PreferencesObject(QObject* parent = nullptr) : QObject(parent) {}

    // Takes the new value and signals each field that differs from the previous one.
    void update(const ProPreferences& next);
    const ProPreferences& value() const { return prefs_; }

    bool isEnabled() const;
    QVariantList activeSurfaces() const;
    Cadence::Kind cadence() const;
    Monitors::Kind displayTarget() const;
    QString selectedPaletteID() const;
    QStringList customColors() const;
    int durationMs() const;
    bool hapticsEnabled() const;
    Finish::Kind iconFinish() const;
    QStringList connectedAgentIDs() const;
    QStringList verifiedAgentIDs() const;
    QStringList wiredViaAskAgentIDs() const;
    QStringList pendingRestartAgentIDs() const;
    QStringList legacyCLIWarningAgentIDs() const;
    bool hasCompletedOnboarding() const;
    int onboardingStep() const;
    bool hasConfiguredCadence() const;
    bool hasDismissedSetupChecklist() const;
    bool hasTestedGlow() const;
    bool hasShownLoginNudge() const;
    bool mirrorToPhone() const;
    bool hasEverPairedPhone() const;
    QString pairingIntent() const;
    QString macID() const;

signals:
    void isEnabledChanged();
    void activeSurfacesChanged();
    void cadenceChanged();
    void displayTargetChanged();
    void selectedPaletteIDChanged();
    void customColorsChanged();
    void durationMsChanged();
    void hapticsEnabledChanged();
    // Fields the views read through their own objects (RoomActions' rules, the agent cards): C++ reads them from
    // value(); they still announce their own changes.
    void eventRulesChanged();
    void iconFinishChanged();
    void agentPaletteOverridesChanged();
    void agentCustomColorsChanged();
    void connectedAgentIDsChanged();
    void verifiedAgentIDsChanged();
    void wiredViaAskAgentIDsChanged();
    void pendingRestartAgentIDsChanged();
    void legacyCLIWarningAgentIDsChanged();
    void hasCompletedOnboardingChanged();
    void onboardingStepChanged();
    void hasConfiguredCadenceChanged();
    void hasDismissedSetupChecklistChanged();
    void hasTestedGlowChanged();
    void hasShownLoginNudgeChanged();
    void mirrorToPhoneChanged();
    void hasEverPairedPhoneChanged();
    void pairingIntentChanged();
    void macIDChanged();

private:
    ProPreferences prefs_;
};

} // namespace vo

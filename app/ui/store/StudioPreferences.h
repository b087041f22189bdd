/*
 * Gives QML the preferences of a ProStore as read-only values. The inline getters fetch through
 * prefs() on each call and convert to Qt types on the way out, so they keep no copy that could go
 * stale. A binding runs again only when its property's signal fires, so a new value without its
 * signal leaves the views showing the old one. seen_ is the memory that lets storeChanged() tell
 * which signals are due.
 */
#pragma once
#include "app/core/ProStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Only pointers to the two engines appear in this header, so forward declarations are enough and
// the QML engine headers stay out of it.
class QJSEngine;
class QQmlEngine;

namespace vo {

// The store's preferences as typed QML properties (the singleton `Preferences`), one per field the views read,
// each with its own change signal: a view that reads `Preferences.hapticsEnabled` is not re-evaluated when the
// palette changes. Enumerations travel by their raw names; surfaces in the order notch, bezel, window, pointer.
// Read-only: views change preferences through the store's operations.
class StudioPreferences : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Preferences)
    QML_SINGLETON
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QStringList activeSurfaces READ activeSurfaces NOTIFY activeSurfacesChanged)
    Q_PROPERTY(QString cadence READ cadence NOTIFY cadenceChanged)
    Q_PROPERTY(QString displayTarget READ displayTarget NOTIFY displayTargetChanged)
    Q_PROPERTY(QString selectedPaletteID READ selectedPaletteID NOTIFY selectedPaletteIDChanged)
    Q_PROPERTY(QStringList customColors READ customColors NOTIFY customColorsChanged)
    Q_PROPERTY(double durationMs READ durationMs NOTIFY durationMsChanged)
    Q_PROPERTY(bool hapticsEnabled READ hapticsEnabled NOTIFY hapticsEnabledChanged)
    Q_PROPERTY(QString iconFinish READ iconFinish NOTIFY iconFinishChanged)
    Q_PROPERTY(QStringList connectedAgentIDs READ connectedAgentIDs NOTIFY connectedAgentIDsChanged)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding NOTIFY hasCompletedOnboardingChanged)
    Q_PROPERTY(bool mirrorToPhone READ mirrorToPhone NOTIFY mirrorToPhoneChanged)
    Q_PROPERTY(QString pairingIntent READ pairingIntent NOTIFY pairingIntentChanged)
    Q_PROPERTY(bool hasEverPairedPhone READ hasEverPairedPhone NOTIFY hasEverPairedPhoneChanged)
    Q_PROPERTY(int onboardingStep READ onboardingStep NOTIFY onboardingStepChanged)
    Q_PROPERTY(bool hasConfiguredCadence READ hasConfiguredCadence NOTIFY hasConfiguredCadenceChanged)
    Q_PROPERTY(bool hasDismissedSetupChecklist READ hasDismissedSetupChecklist NOTIFY hasDismissedSetupChecklistChanged)
    Q_PROPERTY(bool hasTestedGlow READ hasTestedGlow NOTIFY hasTestedGlowChanged)
    Q_PROPERTY(QStringList verifiedAgentIDs READ verifiedAgentIDs NOTIFY verifiedAgentIDsChanged)
    Q_PROPERTY(QStringList wiredViaAskAgentIDs READ wiredViaAskAgentIDs NOTIFY wiredViaAskAgentIDsChanged)
    Q_PROPERTY(QStringList pendingRestartAgentIDs READ pendingRestartAgentIDs NOTIFY pendingRestartAgentIDsChanged)
    Q_PROPERTY(
        QStringList legacyCLIWarningAgentIDs READ legacyCLIWarningAgentIDs NOTIFY legacyCLIWarningAgentIDsChanged)

public:
    // The store has no default value on purpose of construction: a QML_SINGLETON type that can be
    // default-constructed is built by the engine through that constructor, and create() would be
    // passed over. Keep at least one required argument here.
    explicit StudioPreferences(ProStore* store, QObject* parent = nullptr);
    // The factory that the engine calls for the singleton; Qt finds it by this exact name and
    // signature, so changing either breaks the registration.
    static StudioPreferences* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool isEnabled() const { return prefs().isEnabled; }
    QStringList activeSurfaces() const;
    QString cadence() const;
    QString displayTarget() const;
    // The stored text is read as UTF-8, and an empty id reaches QML as an empty string, not as
    // undefined.
    QString selectedPaletteID() const { return QString::fromStdString(prefs().selectedPaletteID); }
    QStringList customColors() const;
    // A double is the number type of QML's JavaScript and holds whole milliseconds exactly up to
    // 2^53. An int would end at 2147483647 ms, a little under 25 days.
    double durationMs() const { return double(prefs().durationMs); }
    bool hapticsEnabled() const { return prefs().hapticsEnabled; }
    QString iconFinish() const;
    QStringList connectedAgentIDs() const;
    bool hasCompletedOnboarding() const { return prefs().hasCompletedOnboarding; }
    bool mirrorToPhone() const { return prefs().mirrorToPhone; }
    QString pairingIntent() const;
    bool hasEverPairedPhone() const { return prefs().hasEverPairedPhone; }
    int onboardingStep() const { return int(prefs().onboardingStep); }
    bool hasConfiguredCadence() const { return prefs().hasConfiguredCadence; }
    bool hasDismissedSetupChecklist() const { return prefs().hasDismissedSetupChecklist; }
    bool hasTestedGlow() const { return prefs().hasTestedGlow; }
    QStringList verifiedAgentIDs() const;
    QStringList wiredViaAskAgentIDs() const;
    QStringList pendingRestartAgentIDs() const;
    QStringList legacyCLIWarningAgentIDs() const;

signals:
    // The signals carry no value: a binding that hears one calls the getter again. The preferences
    // must therefore already hold the new value when a signal is emitted.
    void isEnabledChanged();
    void activeSurfacesChanged();
    void cadenceChanged();
    void displayTargetChanged();
    void selectedPaletteIDChanged();
    void customColorsChanged();
    void durationMsChanged();
    void hapticsEnabledChanged();
    void iconFinishChanged();
    void connectedAgentIDsChanged();
    void hasCompletedOnboardingChanged();
    void mirrorToPhoneChanged();
    void pairingIntentChanged();
    void hasEverPairedPhoneChanged();
    void onboardingStepChanged();
    void hasConfiguredCadenceChanged();
    void hasDismissedSetupChecklistChanged();
    void hasTestedGlowChanged();
    void verifiedAgentIDsChanged();
    void wiredViaAskAgentIDsChanged();
    void pendingRestartAgentIDsChanged();
    void legacyCLIWarningAgentIDsChanged();

private:
    // Returns a reference, so reading one flag does not copy the strings and lists beside it. What
    // it refers to must outlive the return, and the inline getters copy their field out within the
    // same expression.
    const ProPreferences& prefs() const;
    // Emits the change signal of every property whose value differs from the last one seen.
    void storeChanged();

    // Not an owning pointer: it turns null by itself when the store is destroyed.
    QPointer<ProStore> store_;
    // QVariant lets the bools, numbers, strings and string lists of the different properties share
    // one list and be compared with their newer values.
    QVariantList seen_;
};

} // namespace vo

#pragma once
#include "app/core/ProStore.h"
#include "app/ui/kit/Surface.h"
#include "app/core/ViewKindsOf.h"
#include "app/ui/kit/Cadence.h"
#include "app/ui/store/EventKindOf.h"
#include "app/ui/studio/EventRuleView.h"
#include "app/ui/studio/IconFinishes.h"
#include "app/ui/studio/SignalOutcome.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vo {

// The store operations of the cadence, events and palettes rooms and the setup checklist, as QML calls them:
// an event is an EventKind, a cadence a Cadence, a surface a Surface, an icon finish a Finish; a number naming none
// does nothing. Also publishes the three event rules as the views read them (the chosen cadence and icon finish
// they read from `Preferences`).
class RoomActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // One `eventRule` per kind, indexed by EventKind (eventRules[EventKind.Approval]); a kind without a stored rule
    // shows the store's default for it.
    Q_PROPERTY(QVariantList eventRules READ eventRules NOTIFY eventRulesChanged)
    // The outcome of the store's last signal; None while there is none.
    Q_PROPERTY(vo::SignalOutcome::Kind lastSignalOutcome READ lastSignalOutcome NOTIFY lastSignalOutcomeChanged)

public:
    explicit RoomActions(ProStore* store, QObject* parent = nullptr);
    static RoomActions* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    QVariantList eventRules() const;
    SignalOutcome::Kind lastSignalOutcome() const { return outcome_; }

    Q_INVOKABLE void setCadence(vo::Cadence::Kind cadence);
    Q_INVOKABLE void setOpenAtLogin(bool enabled);

    Q_INVOKABLE void setEventRuleEnabled(vo::EventKind::Kind kind, bool enabled);
    Q_INVOKABLE void toggleEventRuleSurface(vo::EventKind::Kind kind, vo::Surface::Kind surface);
    Q_INVOKABLE void setSurfaceEnabled(vo::Surface::Kind surface);
    Q_INVOKABLE void setEventRulePalette(vo::EventKind::Kind kind, const QString& paletteID);
    Q_INVOKABLE void setEventRuleDuration(vo::EventKind::Kind kind, double seconds);
    Q_INVOKABLE void setEventRuleHaptics(vo::EventKind::Kind kind, bool enabled);
    Q_INVOKABLE void setEventRuleHoldUntilFocused(vo::EventKind::Kind kind, bool hold);
    Q_INVOKABLE void eventRuleTestGlow(vo::EventKind::Kind kind);

    Q_INVOKABLE void selectPalette(const QString& paletteID);
    Q_INVOKABLE void addCustomColor();
    Q_INVOKABLE void removeCustomColor(int index);
    Q_INVOKABLE void setCustomColor(int index, const QColor& color);
    Q_INVOKABLE void setIconFinish(vo::Finish::Kind finish);

    Q_INVOKABLE void showToast(const QString& text);
    Q_INVOKABLE void openSetupGuide();
    Q_INVOKABLE void dismissSetupChecklist();

signals:
    void eventRulesChanged();
    void lastSignalOutcomeChanged();

private:
    QPointer<ProStore> store_;
    QVariantList rules_;
    SignalOutcome::Kind outcome_ = SignalOutcome::None;
};

} // namespace vo

#pragma once
#include "app/ui/kit/Cadence.h"
#include "app/ui/kit/Room.h"
#include "app/ui/studio/SignalOutcome.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vo {

// What the setup checklist knows of the store at one moment.
struct ChecklistState {
    bool hasActiveSurfaces = false;
    QString surfaceSummary; // the store's summary of the active surfaces
    int connectedCount = 0; // agents that count as connected
    bool cadenceConfigured = false;
    Cadence::Kind cadence = Cadence::Calm;
    bool hasTestedGlow = false;
    SignalOutcome::Kind lastSignalOutcome = SignalOutcome::None;
};

// What clicking a step does (QML: ChecklistAction.Toast, .OpenRoom, .TestGlow).
namespace ChecklistAction {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Toast, OpenRoom, TestGlow };
Q_ENUM_NS(Kind)
} // namespace ChecklistAction

// One step of the checklist (QML value type `checklistStep`).
struct ChecklistStep {
    Q_GADGET
    QML_VALUE_TYPE(checklistStep)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool done MEMBER done)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(vo::ChecklistAction::Kind action MEMBER action)
    Q_PROPERTY(QString argument MEMBER argument)
    Q_PROPERTY(vo::Room::Kind room MEMBER room)
    // The tooltip ("title: detail") and the spoken state.
    Q_PROPERTY(QString help READ help)
    Q_PROPERTY(QString accessibleValue READ accessibleValue)

public:
    QString key; // "surfaces", "agents", "cadence", "test"
    QString title;
    QString symbol; // the step's own symbol; a done step shows a check instead
    bool done = false;
    QString detail;
    ChecklistAction::Kind action = ChecklistAction::Toast;
    QString argument;                 // the toast's text
    Room::Kind room = Room::Surfaces; // the room an OpenRoom step opens

    QString help() const;
    QString accessibleValue() const;

    bool operator==(const ChecklistStep&) const = default;
};

// The four steps in display order, with the click of each.
std::vector<ChecklistStep> checklistSteps(const ChecklistState& state);
int checklistStepsDone(const ChecklistState& state);

// The setup checklist card's view of the store: the card binds these inputs and shows the steps.
class SetupChecklistModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasActiveSurfaces MEMBER hasActiveSurfaces_ NOTIFY changed)
    Q_PROPERTY(QString surfaceSummary MEMBER surfaceSummary_ NOTIFY changed)
    Q_PROPERTY(int connectedCount MEMBER connectedCount_ NOTIFY changed)
    Q_PROPERTY(bool cadenceConfigured MEMBER cadenceConfigured_ NOTIFY changed)
    Q_PROPERTY(vo::Cadence::Kind cadence MEMBER cadence_ NOTIFY changed)
    Q_PROPERTY(bool hasTestedGlow MEMBER hasTestedGlow_ NOTIFY changed)
    Q_PROPERTY(vo::SignalOutcome::Kind lastSignalOutcome MEMBER lastSignalOutcome_ NOTIFY changed)
    // One `checklistStep` per step, in display order.
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString countAccessibleName READ countAccessibleName NOTIFY changed)

public:
    using QObject::QObject;

    QVariantList steps() const;
    int doneCount() const { return checklistStepsDone(state()); }
    QString countText() const;
    QString countAccessibleName() const;

signals:
    void changed();

private:
    ChecklistState state() const;

    bool hasActiveSurfaces_ = false;
    QString surfaceSummary_;
    int connectedCount_ = 0;
    bool cadenceConfigured_ = false;
    Cadence::Kind cadence_ = Cadence::Calm;
    bool hasTestedGlow_ = false;
    SignalOutcome::Kind lastSignalOutcome_ = SignalOutcome::None;
};

} // namespace vo

#pragma once
#include "app/ui/kit/Cadence.h"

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
    QString lastSignalOutcome; // raw outcome of the last signal; empty when there is none
};

// What clicking a step does.
enum class ChecklistAction { toast, openRoom, testGlow };

struct ChecklistStep {
    QString key; // "surfaces", "agents", "cadence", "test"
    QString title;
    QString symbol; // the step's own symbol; a done step shows a check instead
    bool done = false;
    QString detail;
    ChecklistAction action = ChecklistAction::toast;
    QString argument; // the toast's text or the room's raw value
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
    Q_PROPERTY(QString lastSignalOutcome MEMBER lastSignalOutcome_ NOTIFY changed)
    // Each step as a map: key, title, symbol, done, detail, help, accessibleValue, action ("toast", "room",
    // "test") and argument.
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
    QString lastSignalOutcome_;
};

} // namespace vo

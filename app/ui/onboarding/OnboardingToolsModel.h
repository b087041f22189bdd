#pragma once
#include "app/core/Model.h"
#include "app/ui/agents/RoleSnapshots.h"
#include "app/ui/onboarding/OnboardingAnswers.h"
#include "app/ui/onboarding/OnboardingPanelLooks.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vo {

// The agents step's built-in tools, one row per tool in the fixed order: its raw value, names, tile badge and
// setup panel. The badge and panel follow the store; a change announces only the rows and roles that moved, so
// that one tool's change leaves the other tiles and panels alone.
class OnboardingToolsModel final : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role {
        DisplayNameRole = Qt::UserRole + 1,
        ShortNameRole,
        BadgeRole, // a TileBadge
        PanelRole, // a setupPanel
        ToolRole,  // an AgentTool
    };
    Q_ENUM(Role)

    using BadgeOf = std::function<TileBadge::Kind(StudioAgent)>;
    using PanelOf = std::function<SetupPanel(StudioAgent)>;
    OnboardingToolsModel(BadgeOf badge, PanelOf panel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The store changed: reads every row again and announces what moved. Without a view nothing is read.
    void announceChanges();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    BadgeOf badge_;
    PanelOf panel_;
    RoleSnapshots shown_;
};

} // namespace vo

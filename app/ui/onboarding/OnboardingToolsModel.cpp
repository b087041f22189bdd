/*
 * Presents the built-in tools as a flat list whose rows are positions in kAllStudioAgents. Badges
 * and panels are computed by the two callbacks at each read, so the model holds no tool state
 * beyond the snapshot in shown_. That snapshot is taken when something connects to dataChanged,
 * and announceChanges later uses it to signal rows with their roles.
 */
#include "app/ui/onboarding/OnboardingToolsModel.h"

#include "app/ui/agents/AgentNames.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/hooks/HookCatalogue.h"

#include <QMetaMethod>

namespace vo {

OnboardingToolsModel::OnboardingToolsModel(BadgeOf badge, PanelOf panel, QObject* parent)
    : QAbstractListModel(parent), badge_(std::move(badge)), panel_(std::move(panel)) {}

int OnboardingToolsModel::rowCount(const QModelIndex& parent) const {
    // A row has no children, so a valid parent yields zero.
    return parent.isValid() ? 0 : static_cast<int>(kAllStudioAgents.size());
}

QVariant OnboardingToolsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const StudioAgent agent = kAllStudioAgents[static_cast<std::size_t>(index.row())];
    const auto q = [](std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); };
    switch (role) {
    case DisplayNameRole: return q(agentDisplayName(agent));
    // Only the short name goes through the resolved agent; the other roles use the row's own.
    case ShortNameRole: return q(agentShortName(AgentHookBridge::resolvedAgent(agent)));
    case BadgeRole: return QVariant::fromValue(badge_(agent));
    case PanelRole: return QVariant::fromValue(panel_(agent));
    case ToolRole: return QVariant::fromValue(agentToolOf(agent));
    default: return {};
    }
}

QHash<int, QByteArray> OnboardingToolsModel::roleNames() const {
    return {{DisplayNameRole, "displayName"},
            {ShortNameRole, "shortName"},
            {BadgeRole, "badge"},
            {PanelRole, "panel"},
            {ToolRole, "tool"}};
}

void OnboardingToolsModel::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&OnboardingToolsModel::dataChanged)) shown_.take(*this);
}

void OnboardingToolsModel::announceChanges() {
    // With no listener the snapshot is dropped; the next connection takes a new one in
    // connectNotify.
    if (!isSignalConnected(QMetaMethod::fromSignal(&OnboardingToolsModel::dataChanged))) return shown_.forget();
    shown_.update(*this, [this](int row, const QList<int>& roles) { emit dataChanged(index(row), index(row), roles); });
}

} // namespace vo

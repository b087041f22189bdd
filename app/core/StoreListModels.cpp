/*
 * Serves the studio's lists as Qt models: data() turns a role number into an entry of the role
 * table and lets its reader fetch the value for the row. The shared base does this, and each list
 * supplies its row count.
 */
#include "app/core/StoreListModels.h"

#include "app/core/Model.h"
#include "app/core/PaletteCatalog.h"

namespace vo {

// ---- The table behind every list ----

StoreListModel::StoreListModel(std::vector<Role> roles, const QByteArray& displayRole, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {
    for (std::size_t i = 0; i < roles_.size(); ++i)
        if (roles_[i].name == displayRole) displayRole_ = Qt::UserRole + 1 + static_cast<int>(i);
}

// The lists are flat, so a valid parent, which is a row, has no children.
int StoreListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }

QVariant StoreListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    // If no role matched the display name, displayRole_ is -1, which gives a negative table
    // position below and so an empty value.
    if (role == Qt::DisplayRole) role = displayRole_;
    const int at = role - (Qt::UserRole + 1);
    if (at < 0 || at >= static_cast<int>(roles_.size())) return {};
    return roles_[static_cast<std::size_t>(at)].read(index.row());
}

QHash<int, QByteArray> StoreListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (std::size_t i = 0; i < roles_.size(); ++i)
        names.insert(Qt::UserRole + 1 + static_cast<int>(i), roles_[i].name);
    return names;
}

void StoreListModel::rowsChanged(const QList<QByteArray>& roles) {
    // With no rows, the last index would be row -1, which is not a valid range to announce.
    if (rowCount() == 0) return;
    QList<int> numbers;
    const QHash<int, QByteArray> names = roleNames();
    for (const QByteArray& name : roles) numbers << names.key(name);
    emit dataChanged(index(0), index(rowCount() - 1), numbers);
}

// ---- Agents ----

AgentListModel::AgentListModel(std::vector<Role> roles, QObject* parent)
    : StoreListModel(std::move(roles), "label", parent) {}

int AgentListModel::rows() const { return static_cast<int>(kAllStudioAgents.size()); }

// ---- Custom agents ----

CustomAgentListModel::CustomAgentListModel(const RolesForIDs& roles, IDs currentIDs, QObject* parent)
    : StoreListModel(roles(ids_), "displayName", parent), currentIDs_(std::move(currentIDs)), ids_(currentIDs_()) {}

void CustomAgentListModel::refresh() {
    std::vector<std::string> ids = currentIDs_();
    if (ids != ids_) {
        // A changed id list may mean rows added, removed or moved, so views are told to start
        // over; the same ids need only a data change.
        beginResetModel();
        // Assigned in place because the role readers hold a reference to ids_ itself.
        ids_ = std::move(ids);
        endResetModel();
        return;
    }
    rowsChanged();
}

// ---- Palettes ----

PaletteListModel::PaletteListModel(std::vector<Role> roles, QObject* parent)
    : StoreListModel(std::move(roles), "name", parent) {}

int PaletteListModel::rows() const { return static_cast<int>(PaletteChoice::catalog().size()); }

} // namespace vo

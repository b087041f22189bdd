/*
 * Copies the model's top-level rows, column 0 only, and finds what to announce by comparing a
 * fresh copy with the stored one.
 */
#include "app/ui/agents/RoleSnapshots.h"

namespace vo {

std::vector<std::map<int, QVariant>> RoleSnapshots::read(const QAbstractItemModel& model) {
    const QList<int> roles = model.roleNames().keys();
    std::vector<std::map<int, QVariant>> rows(static_cast<std::size_t>(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int role : roles) rows[static_cast<std::size_t>(row)][role] = model.data(model.index(row, 0), role);
    }
    return rows;
}

void RoleSnapshots::update(const QAbstractItemModel& model,
                           const std::function<void(int row, const QList<int>& roles)>& announce) {
    std::vector<std::map<int, QVariant>> before = read(model);
    // After the swap `rows_` is the new state and `before` the old. A row added since then, or any
    // row after forget(), announces all its roles; a removed row announces nothing.
    std::swap(before, rows_);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        QList<int> changed;
        for (const auto& [role, value] : rows_[row]) {
            if (row >= before.size() || before[row].count(role) == 0 || before[row].at(role) != value) changed << role;
        }
        if (!changed.isEmpty()) announce(static_cast<int>(row), changed);
    }
}

} // namespace vo

#pragma once
#include <QAbstractItemModel>
#include <QList>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

namespace vo {

// A list model's rows as last announced, role by role, so that a change announces only the roles that moved.
class RoleSnapshots {
public:
    // The rows as they are now (a view attached and read them).
    void take(const QAbstractItemModel& model) { rows_ = read(model); }
    void forget() { rows_.clear(); }
    // Reads the rows again and hands each row whose roles changed, with those roles, to `announce`.
    void update(const QAbstractItemModel& model, const std::function<void(int row, const QList<int>& roles)>& announce);

private:
    static std::vector<std::map<int, QVariant>> read(const QAbstractItemModel& model);

    std::vector<std::map<int, QVariant>> rows_;
};

} // namespace vo

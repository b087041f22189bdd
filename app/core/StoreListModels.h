#pragma once
#include <QAbstractListModel>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vo {

// The lists the studio's views show, as models with named roles. What a role reads is given to the list (the
// store gives readers of its own state, see StoreListRoles.cpp); the store refreshes the lists whenever what they
// show may have changed.

// A list whose roles are a table: each role's name and how it reads one row. Roles are numbered from
// Qt::UserRole + 1 in table order.
class StoreListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Reader = std::function<QVariant(int row)>;
    struct Role {
        QByteArray name;
        Reader read;
    };

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    // `displayRole` names the role that Qt::DisplayRole reads too.
    StoreListModel(std::vector<Role> roles, const QByteArray& displayRole, QObject* parent);
    virtual int rows() const = 0;
    // Every row may have changed; with `roles` (by name), only those.
    void rowsChanged(const QList<QByteArray>& roles = {});

private:
    std::vector<Role> roles_;
    int displayRole_ = -1;
};

// The seven built-in agent tools, in their fixed order.
class AgentListModel : public StoreListModel {
    Q_OBJECT
public:
    explicit AgentListModel(std::vector<Role> roles, QObject* parent = nullptr);
    void refresh() { rowsChanged(); }

protected:
    int rows() const override;
};

// The custom harnesses, in stored order.
class CustomAgentListModel : public StoreListModel {
    Q_OBJECT
public:
    using IDs = std::function<std::vector<std::string>()>;
    // The roles read the row of the harness whose id is at that place in the list they are given.
    using RolesForIDs = std::function<std::vector<Role>(const std::vector<std::string>& ids)>;
    // `currentIDs` answers the harnesses' ids in stored order.
    CustomAgentListModel(const RolesForIDs& roles, IDs currentIDs, QObject* parent = nullptr);
    void refresh();

protected:
    int rows() const override { return static_cast<int>(ids_.size()); }

private:
    IDs currentIDs_;
    std::vector<std::string> ids_;
};

// The palette catalogue, with which one is selected.
class PaletteListModel : public StoreListModel {
    Q_OBJECT
public:
    explicit PaletteListModel(std::vector<Role> roles, QObject* parent = nullptr);
    void refresh() { rowsChanged({"isSelected"}); }

protected:
    int rows() const override;
};

} // namespace vo

#pragma once
#include <QAbstractListModel>

#include <string>
#include <vector>

namespace vo {

class ProStore;

// The lists the studio's views show, as models with named roles over the one store. The store refreshes them
// whenever what they show may have changed.

// The seven built-in agent tools, in their fixed order.
class AgentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        AgentRole = Qt::UserRole + 1,
        KeyRole,
        LabelRole,
        IsDetectedRole,
        IsConnectedRole,
        IsVerifiedRole,
        IsLiveRole,
        IsPendingRestartRole,
        HasLegacyCLIWarningRole,
        IsWiredViaAskRole,
        ConfigPathRole,
        IsPulsingRole,
        PaletteIDRole,
        ColorsRole,
        AccentColorRole
    };
    Q_ENUM(Role)
    explicit AgentListModel(const ProStore& store, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void refresh();

private:
    const ProStore& store_;
};

// The custom harnesses, in stored order.
class CustomAgentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        DisplayNameRole,
        PaletteIDRole,
        CustomColorsRole,
        SymbolNameRole,
        IsLiveRole,
        PromptCopiedRole,
        IsLiveNowRole,
        IsPulsingRole,
        ColorsRole,
        AccentColorRole
    };
    Q_ENUM(Role)
    explicit CustomAgentListModel(const ProStore& store, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void refresh();

private:
    const ProStore& store_;
    std::vector<std::string> ids_;
};

// The palette catalogue, with which one is selected.
class PaletteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        BlurbRole,
        ColorsRole,
        ShowInTrayRole,
        SwatchRole,
        IsSelectedRole
    };
    Q_ENUM(Role)
    explicit PaletteListModel(const ProStore& store, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void refresh();

private:
    const ProStore& store_;
};

} // namespace vo

#pragma once
#include "app/ui/agents/RoleSnapshots.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <string>
#include <vector>

namespace vo {

class AgentBridge;
class ProStore;

// One row per built-in agent tool, in the fixed order, with everything its card shows. Follows the store's
// published state; the backup and Hermes profile answers, which read the disk, are refreshed only on `refresh`
// (the room calls it when shown, and after a tool's files changed) and when the connected set changes.
class AgentCardsModel final : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        StatusTitleRole,
        StatusToneRole,
        StatusDetailRole,
        StatusAccessibleNameRole,
        WordToneRole,
        BadgeFillRole,
        DotGlowingRole,
        LineKindRole,
        LineTextRole,
        BannersRole,
        PrimaryTitleRole,
        PrimaryGhostRole,
        PrimaryAccessibleNameRole,
        ConnectHelpRole,
        CanDisconnectRole,
        AskLabelRole,
        AskHelpRole,
        AskAccessibleNameRole,
        AskMutedRole,
        HeaderHelpRole,
        MoreActionsLabelRole,
        AccentRole,
        BackupAvailableRole,
        HermesNoticeRole,
        PaletteStateRole,
        ToolRole,
    };
    Q_ENUM(Role)

    AgentCardsModel(ProStore& store, AgentBridge& bridge, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void refresh();

    // Notes of the launch resync per tool key (see AgentStatusInput::keptNote); a note goes when dismissed.
    void setKeptNotes(const std::map<std::string, std::string>& notes);
    void clearKeptNote(const std::string& raw);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void storeChanged();
    // Reads every card again and announces, card by card, only the roles whose value changed. Without a view
    // nothing is read (the store changes on every step of a slider drag).
    void announceChanges();

    ProStore& store_;
    AgentBridge& bridge_;
    std::map<std::string, bool> backups_;
    std::map<std::string, std::string> keptNotes_;
    QStringList hermesProfiles_;
    std::vector<std::string> lastConnected_;
    // Every card's roles as last announced (or as a view that just attached read them).
    RoleSnapshots shown_;
};

} // namespace vo

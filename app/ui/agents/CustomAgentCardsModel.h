#pragma once
#include "app/ui/agents/RoleSnapshots.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

namespace vo {

class ProStore;

// One row per custom harness, in stored order, with everything its card shows.
class CustomAgentCardsModel final : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        SymbolRole,
        PaletteRole,
        StatusTitleRole,
        StatusToneRole,
        StatusDetailRole,
        StatusHelpRole,
        StatusAccessibleNameRole,
        WordToneRole,
        BadgeFillRole,
        DotGlowingRole,
        CopyPromptGhostRole,
        HeaderHelpRole,
        CopyPromptHelpRole,
        CopyPromptAccessibleNameRole,
        MoreActionsLabelRole,
        RemoveTitleRole,
        AccentRole,
    };
    Q_ENUM(Role)

    explicit CustomAgentCardsModel(ProStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void storeChanged();

    ProStore& store_;
    std::vector<std::string> keys_;
    // Every card's roles as last announced; read only while a view shows the cards.
    RoleSnapshots shown_;
};

} // namespace vo

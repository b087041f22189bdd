/*
 * Shows the store's custom agents as rows for QML. Cell values are read from the store when data
 * is called, while keys_ holds the ids the view was last told about. Store signals lead to
 * storeChanged: a different id list resets the model, an equal one lets shown_ find the roles that
 * changed and announce just those. The snapshots in shown_ are taken when something connects to
 * dataChanged and dropped at a store change that finds no listener.
 */
#include "app/ui/agents/CustomAgentCardsModel.h"

#include "app/core/ProStore.h"
#include "app/ui/agents/AgentCardStatus.h"
#include "app/ui/agents/AgentAccentText.h"

#include <QMetaMethod>

namespace vo {

namespace {

// Keeps the stored order, and the comparison in storeChanged is order-sensitive, so moving an
// agent resets the model just as adding or removing one does.
std::vector<std::string> keysOf(const ProPreferences& prefs) {
    std::vector<std::string> keys;
    for (const auto& custom : prefs.customAgents) keys.push_back(custom.id);
    return keys;
}

} // namespace

CustomAgentCardsModel::CustomAgentCardsModel(ProStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store), keys_(keysOf(store.prefs())) {
    for (auto signal : {&ProStore::prefsChanged, &ProStore::pulsingAgentsChanged, &ProStore::lastSignalChanged}) {
        connect(&store_, signal, this, &CustomAgentCardsModel::storeChanged);
    }
}

void CustomAgentCardsModel::storeChanged() {
    std::vector<std::string> keys = keysOf(store_.prefs());
    if (keys != keys_) {
        // Added or removed: the room builds its custom cards again.
        beginResetModel();
        // The swap must sit between the begin and end calls: rowCount reads keys_, and views ask
        // for it again once the reset ends.
        keys_ = std::move(keys);
        endResetModel();
        // The old snapshots describe the rows before the reset, so they are taken afresh, but only
        // if a view is listening.
        if (isSignalConnected(QMetaMethod::fromSignal(&CustomAgentCardsModel::dataChanged))) shown_.take(*this);
        return;
    }
    // A store change (a slider step among them) re-reads no card whose roles stayed the same, and none without a view.
    if (!isSignalConnected(QMetaMethod::fromSignal(&CustomAgentCardsModel::dataChanged))) return shown_.forget();
    shown_.update(*this, [this](int row, const QList<int>& roles) { emit dataChanged(index(row), index(row), roles); });
}

// Qt calls this when something connects to a signal. Taking the snapshots here gives the next
// update a baseline to compare with; connections to other signals are ignored.
void CustomAgentCardsModel::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&CustomAgentCardsModel::dataChanged)) shown_.take(*this);
}

// A flat list: a valid parent is a row, and rows have no children. The count comes from keys_, not
// from the store, so it changes only within an announced reset.
int CustomAgentCardsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(keys_.size());
}

QVariant CustomAgentCardsModel::data(const QModelIndex& index, int role) const {
    const auto& customs = store_.prefs().customAgents;
    // The bound is the store's present size, because the store may have shrunk before the reset is
    // announced. With 3 keys still held and 2 agents stored, row 2 gives an empty value instead of
    // reading past the end.
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(customs.size())) return {};
    const CustomAgent& custom = customs[static_cast<std::size_t>(index.row())];
    auto q = [](const std::string& text) { return QString::fromStdString(text); };

    CustomStatusInput in;
    // Two separate inputs: live is the store's answer at this moment, isLive further down the flag
    // kept on the agent itself.
    in.live = store_.isCustomAgentLive(custom);
    in.pulsing = store_.pulsingAgents().count(custom.id) > 0;
    in.isLive = custom.isLive;
    in.promptCopied = custom.promptCopied;
    in.enabled = store_.prefs().isEnabled;
    // Built anew on each call whatever the role, so the derived texts and tones follow the store
    // without any cache to invalidate.
    const CustomCardView v = customCardView(custom.id, custom.displayName, in);

    switch (role) {
    case KeyRole: return q(custom.id);
    case NameRole: return q(custom.displayName);
    case SymbolRole: return q(custom.symbolName);
    case PaletteRole: return q(custom.paletteID);
    case StatusTitleRole: return q(v.statusTitle);
    case StatusToneRole: return QVariant::fromValue(v.statusTone);
    case StatusDetailRole: return q(v.statusDetail);
    case StatusHelpRole: return q(v.statusHelp);
    case StatusAccessibleNameRole: return q(v.statusAccessibleName);
    case WordToneRole: return QVariant::fromValue(v.wordTone);
    case BadgeFillRole: return v.badgeFillOpacity;
    case DotGlowingRole: return v.dotGlowing;
    case CopyPromptGhostRole: return v.copyPromptGhost;
    case HeaderHelpRole: return q(v.headerHelp);
    case CopyPromptHelpRole: return q(v.copyPromptHelp);
    case CopyPromptAccessibleNameRole: return q(v.copyPromptAccessibleName);
    case MoreActionsLabelRole: return q(v.moreActionsLabel);
    case RemoveTitleRole: return q(v.removeTitle);
    case AccentRole: return accentText(store_.customAgentAccentColor(QString::fromStdString(custom.id)));
    default: return {};
    }
}

// QML delegates bind to these names, so renaming one breaks its binding. A new role needs an entry
// here, in the Role enum and in the switch in data.
QHash<int, QByteArray> CustomAgentCardsModel::roleNames() const {
    return {{KeyRole, "key"},
            {NameRole, "name"},
            {SymbolRole, "symbol"},
            {PaletteRole, "paletteID"},
            {StatusTitleRole, "statusTitle"},
            {StatusToneRole, "statusTone"},
            {StatusDetailRole, "statusDetail"},
            {StatusHelpRole, "statusHelp"},
            {StatusAccessibleNameRole, "statusAccessibleName"},
            {WordToneRole, "wordTone"},
            {BadgeFillRole, "badgeFill"},
            {DotGlowingRole, "dotGlowing"},
            {CopyPromptGhostRole, "copyPromptGhost"},
            {HeaderHelpRole, "headerHelp"},
            {CopyPromptHelpRole, "copyPromptHelp"},
            {CopyPromptAccessibleNameRole, "copyPromptAccessibleName"},
            {MoreActionsLabelRole, "moreActionsLabel"},
            {RemoveTitleRole, "removeTitle"},
            {AccentRole, "accent"}};
}

} // namespace vo

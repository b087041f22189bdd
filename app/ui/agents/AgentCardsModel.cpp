/*
 * Serves the agent cards to QML as a flat list, one row per entry of kAllStudioAgents. A store
 * signal leads to storeChanged, which either refreshes the cached backup and Hermes answers or
 * goes straight to announceChanges. That compares the rows with the snapshot in shown_ and emits
 * dataChanged for the roles that differ. data() gathers the store's current answers into an
 * AgentStatusInput, has agentCardView decide the card and hands out the one role asked for. Code
 * that changes a cached member has to call announceChanges afterwards, or views keep the old
 * value.
 */
#include "app/ui/agents/AgentCardsModel.h"

#include "app/core/ProStore.h"
#include "app/ui/agents/AgentBridge.h"
#include "app/ui/agents/AgentCardStatus.h"
#include "app/ui/agents/AgentNames.h"
#include "app/ui/agents/AgentPaletteState.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/ui/agents/AgentAccentText.h"

#include <QMetaMethod>

namespace vo {

AgentCardsModel::AgentCardsModel(ProStore& store, AgentBridge& bridge, QObject* parent)
    : QAbstractListModel(parent), store_(store), bridge_(bridge) {
    // The braced list compiles only while the four signals share one member function type; a
    // signal with other parameters needs its own connect.
    for (auto signal : {&ProStore::prefsChanged, &ProStore::pulsingAgentsChanged, &ProStore::lastSignalChanged,
                        &ProStore::connectedPathsChanged}) {
        connect(&store_, signal, this, &AgentCardsModel::storeChanged);
    }
    // Fills the caches before a view can ask for a row. Nothing listens to dataChanged yet, so no
    // change is announced here.
    refresh();
}

// A valid parent is a row of this list, and rows have no children, hence 0.
int AgentCardsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kAllStudioAgents.size());
}

// A changed connected set takes the refresh path, which ends in announceChanges itself, so the
// return avoids a second pass.
void AgentCardsModel::storeChanged() {
    const std::vector<std::string> connected(store_.prefs().connectedAgentIDs.begin(),
                                             store_.prefs().connectedAgentIDs.end());
    if (connected != lastConnected_) return refresh();
    announceChanges();
}

// Records the connected set first, so the next store signal is compared with the set these caches
// were read for.
void AgentCardsModel::refresh() {
    lastConnected_.assign(store_.prefs().connectedAgentIDs.begin(), store_.prefs().connectedAgentIDs.end());
    for (StudioAgent agent : kAllStudioAgents) {
        // Keyed by the agent's raw value, the same key data() looks up for BackupAvailableRole.
        backups_[std::string(rawValue(agent))] = bridge_.backupFile(agent).has_value();
    }
    // Cleared before the test, so names from an earlier pass do not outlive a Hermes that is
    // neither connected nor live.
    hermesProfiles_.clear();
    if (store_.isAgentConnected(StudioAgent::hermes) || store_.isAgentLive(StudioAgent::hermes)) {
        for (const auto& name : bridge_.unsyncedHermesProfiles()) hermesProfiles_ << QString::fromStdString(name);
    }
    // Must come last: the comparison reads the rows through the caches filled above.
    announceChanges();
}

// Qt calls this when something connects to one of the model's signals. Taking the snapshot at that
// moment gives later comparisons the values the new view starts from.
void AgentCardsModel::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&AgentCardsModel::dataChanged)) shown_.take(*this);
}

void AgentCardsModel::announceChanges() {
    // The snapshot is dropped as well, since it would go stale while nobody listens; the next
    // connection takes a new one.
    if (!isSignalConnected(QMetaMethod::fromSignal(&AgentCardsModel::dataChanged))) return shown_.forget();
    // Each changed row is announced as a range of one, with its own list of roles.
    shown_.update(*this, [this](int row, const QList<int>& roles) { emit dataChanged(index(row), index(row), roles); });
}

// Replaces the whole map, so a note missing from `notes` disappears.
void AgentCardsModel::setKeptNotes(const std::map<std::string, std::string>& notes) {
    keptNotes_ = notes;
    announceChanges();
}

// erase returns the number of entries removed, so an unknown key announces nothing.
void AgentCardsModel::clearKeptNote(const std::string& raw) {
    if (keptNotes_.erase(raw)) announceChanges();
}

// Builds the whole card for each role asked, whichever it is. Disk-backed answers come from the
// members refresh() filled, which keeps repeated calls from reading the disk for them.
QVariant AgentCardsModel::data(const QModelIndex& index, int role) const {
    // Has to precede the array access below, which does no range check of its own.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const StudioAgent agent = kAllStudioAgents[static_cast<std::size_t>(index.row())];
    const std::string raw(rawValue(agent));
    auto q = [](const std::string& text) { return QString::fromStdString(text); };

    AgentStatusInput in;
    in.live = store_.isAgentLive(agent);
    in.pulsing = store_.pulsingAgents().count(raw) > 0;
    in.verified = store_.isAgentVerified(agent);
    in.enabled = store_.prefs().isEnabled;
    in.wired = store_.isAgentConnected(agent);
    in.promptCopied = store_.isAgentPromptCopied(agent);
    // An empty path leaves storedPath unset, which agentCardView takes as "no path to show".
    if (const QString path = store_.displayedConfigPath(agent); !path.isEmpty()) {
        in.storedPath = bridge_.abbreviatedPath(path.toStdString()); // "~/..." whatever the store gives
    }
    in.pendingRestart = store_.isAgentPendingRestart(agent);
    in.legacyWarning = store_.hasLegacyCLIWarning(agent);
    // A note for a tool that is not wired is held back but stays in the map, so it shows again if
    // the tool becomes wired.
    if (const auto note = keptNotes_.find(raw); note != keptNotes_.end() && in.wired) in.keptNote = note->second;
    const AgentCardView v = agentCardView(agent, in);

    switch (role) {
    case ToolRole: return QVariant::fromValue(agentToolOf(agent));
    case NameRole: return q(agentDisplayName(agent));
    case StatusTitleRole: return q(v.statusTitle);
    case StatusToneRole: return QVariant::fromValue(v.statusTone);
    case StatusDetailRole: return q(v.statusDetail);
    case StatusAccessibleNameRole: return q(v.statusAccessibleName);
    case WordToneRole: return QVariant::fromValue(v.wordTone);
    case BadgeFillRole: return v.badgeFillOpacity;
    case DotGlowingRole: return v.dotGlowing;
    case LineKindRole: return QVariant::fromValue(v.lineKind);
    case LineTextRole: return q(v.lineText);
    case BannersRole: {
        QVariantList banners;
        for (const auto& banner : v.banners) banners << QVariant::fromValue(banner);
        return banners;
    }
    case PrimaryTitleRole: return q(v.primaryTitle);
    case PrimaryGhostRole: return v.primaryGhost;
    case PrimaryAccessibleNameRole: return q(v.primaryAccessibleName);
    case ConnectHelpRole: return q(v.connectHelp);
    case CanDisconnectRole: return v.canDisconnect;
    case AskLabelRole: return q(v.askLabel);
    case AskHelpRole: return q(v.askHelp);
    case AskAccessibleNameRole: return q(v.askAccessibleName);
    case AskMutedRole: return v.askMuted;
    case HeaderHelpRole: return q(v.headerHelp);
    case MoreActionsLabelRole: return q(v.moreActionsLabel);
    case AccentRole: return accentText(store_.agentAccentColor(agent));
    case BackupAvailableRole: {
        // Uses find because operator[] could insert and is not available in a const method; a
        // missing entry counts as no backup.
        const auto it = backups_.find(raw);
        return it != backups_.end() && it->second;
    }
    case HermesNoticeRole: {
        std::vector<std::string> profiles;
        for (const auto& name : hermesProfiles_) profiles.push_back(name.toStdString());
        // The wired and live answers are current while the profile list dates from the last
        // refresh, so the notice goes as soon as Hermes is neither.
        return showsHermesProfilesNotice(agent, in.wired || in.live, profiles) ? q(hermesProfilesNotice(profiles))
                                                                               : QString();
    }
    case PaletteStateRole: return QVariant::fromValue(agentPaletteState(store_.prefs(), agent));
    // Roles this model does not define, such as Qt::DisplayRole, give an invalid QVariant.
    default: return {};
    }
}

// Delegates bind to these strings, so renaming one breaks the QML that uses it. A new role needs
// an enum value, a case in data() and an entry here.
QHash<int, QByteArray> AgentCardsModel::roleNames() const {
    return {{NameRole, "name"},
            {StatusTitleRole, "statusTitle"},
            {StatusToneRole, "statusTone"},
            {StatusDetailRole, "statusDetail"},
            {StatusAccessibleNameRole, "statusAccessibleName"},
            {WordToneRole, "wordTone"},
            {BadgeFillRole, "badgeFill"},
            {DotGlowingRole, "dotGlowing"},
            {LineKindRole, "lineKind"},
            {LineTextRole, "lineText"},
            {BannersRole, "banners"},
            {PrimaryTitleRole, "primaryTitle"},
            {PrimaryGhostRole, "primaryGhost"},
            {PrimaryAccessibleNameRole, "primaryAccessibleName"},
            {ConnectHelpRole, "connectHelp"},
            {CanDisconnectRole, "canDisconnect"},
            {AskLabelRole, "askLabel"},
            {AskHelpRole, "askHelp"},
            {AskAccessibleNameRole, "askAccessibleName"},
            {AskMutedRole, "askMuted"},
            {HeaderHelpRole, "headerHelp"},
            {MoreActionsLabelRole, "moreActionsLabel"},
            {AccentRole, "accent"},
            {BackupAvailableRole, "backupAvailable"},
            {HermesNoticeRole, "hermesNotice"},
            {PaletteStateRole, "paletteState"},
            {ToolRole, "tool"}};
}

} // namespace vo
